/*
 * Opens the selection's card file, draws its first card and its total, then runs commands until
 * one leaves the file. A ResumeWorkspace failure either restarts the loop here or goes on to the
 * caller.
 */
#include "cards/card_workspace.h"

#include "cards/card_context.h"
#include "cards/card_screen.h"
#include "cards/dispatcher.h"
#include "platform/failure.h"
#include "workspace/file_info.h"
#include "workspace/workspace_screen.h"

namespace sw {

void EnterCardWorkspace(const CardContext& c) {
  OpenCardFile(c.ui, c.disk, c.cards, c.selection.fileName, c.limits);
  // An empty file has no card 1, so the card fields are left alone.
  if (c.cards.Count() > 0) ShowCard(c, 1, c.cards.Count());
  ShowTotal(c.ui, c.cards.totalValue, c.cards.totalValue);
  c.con.HideCursor();
  c.ui.ClearRow24(14, c.ui.Scheme().statusBackground);
  if (c.flags.reentry) DrawMassEditItem(c, true);
}

void RunCardWorkspace(const CardContext& c) {
  bool drain = true;
  while (true) {
    try {
      if (drain) c.con.DrainKeys();
      drain = true;
      // Waiting for the key blocks; an empty file goes straight into adding.
      if (!RunCardCommand(c)) {
        c.flags.reentry = true;
        return;
      }
    } catch (const ResumeWorkspace&) {
      if (c.flags.reentry || c.selection.isSetFile) throw;
      drain = false;  // keys typed ahead stay waiting
    }
  }
}

}  // namespace sw
