// The card workspace on a small file made in code, for the command tests.
#pragma once

#include <string>
#include <vector>

#include "workspace/workspace_screen.h"
#include "cards/card_screen.h"
#include "text/convert.h"
#include "workspace/file_info.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "records.h"
#include "test_program.h"

namespace sw::test {

inline constexpr const char* kCardFileName = "TOPSBSBL.D87";

inline std::vector<int> Numbers(const CardTable& table) {
  std::vector<int> numbers;
  for (const auto& card : table.records) numbers.push_back(card.number);
  return numbers;
}

// The card file of the selection (TOPPS baseball of 1987, or mixed) written
// with these cards, and the workspace drawn with card 1 shown as its entry
// leaves it; no tone made yet.
inline void OpenCards(Program& p, const TempDir& dir, const std::vector<CardRecord>& cards,
                      bool mixed = false) {
  Selection& s = p.selection;
  s.cardType = "BASEBALL";
  s.cardTypeCode = "BSBL";
  s.manufacturer = mixed ? "" : FixedText("TOPPS", 12);
  s.year = "1987";
  s.fileName = kCardFileName;
  dir.Write(kCardFileName, FileOf(cards));
  DrawMenu(ViewOf(p));
  DrawCardPanel(ViewOf(p));
  ShowFileTitle(ViewOf(p));
  OpenCardFile(p.ui, p.disk, p.cards, kCardFileName);
  if (p.cards.Count() > 0) ShowCard(CardContextOf(p), 1, p.cards.Count());
  ShowTotal(p.ui, p.cards.totalValue, p.cards.totalValue);
  DrawHelpLine(ViewOf(p));
  p.sound.ForgetMade();
}

// A program with the default user-definables and the cards' file open and
// shown as the workspace entry leaves it. Sound is off unless asked for,
// so the tones left are those made always.
struct CardWorkspace {
  explicit CardWorkspace(const std::vector<CardRecord>& cards, bool mixed = false,
                         const std::string& commandLine = "/S")
      : t(commandLine) {
    t.LoadDefaults();
    OpenCards(program, t.dir, cards, mixed);
  }

  void Keys(std::string_view script) { t.Keys(script); }
  std::string File() const { return t.dir.Read(kCardFileName); }
  std::string Text(int row, int column, int length) const { return t.Text(row, column, length); }

  TestProgram t;
  Program& program = t.program;
  CardTable& table = t.program.cards;
};

}  // namespace sw::test
