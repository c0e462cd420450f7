/*
 * Picks out of the program the parts that each group of screens works with. The card and set
 * contexts build on the common workspace context, while the others list their services one by one.
 * The braces fill each context by position, so the order here must follow its declaration.
 */
#include "app/contexts.h"

#include "workspace/program.h"

namespace sw {

CardContext CardContextOf(Program& p) {
  return CardContext{WorkspaceContextOf(p), p.cards, p.shell, p.lastHeadingFile};
}

// Sets carry their own last heading file, separate from the one cards use, and are handed no
// shell.
SetContext SetContextOf(Program& p) {
  return SetContext{WorkspaceContextOf(p), p.sets, p.lastSetHeadingFile};
}

UserDefsContext UserDefsContextOf(Program& p) {
  return UserDefsContext{p.con,    p.ui,   p.disk,      p.printer, p.clock,
                         p.editor, p.defs, p.selection, p.limits};
}

// From the flags and handlers, only reentry and editManufacturers are passed on; SelectContextOf
// hands over the whole handler set.
ReportContext ReportContextOf(Program& p) {
  return ReportContext{p.con,      p.ui,       p.disk,   p.printer,       p.selection,
                       p.editor,   p.defs,     p.settings, p.limits,      p.flags.reentry,
                       HandlersOf(p).editManufacturers};
}

ReportShelfContext ReportShelfContextOf(Program& p) {
  return ReportShelfContext{p.con,    p.ui,       p.disk,        p.printer,
                            p.shell,  p.editor,   p.settings,    p.viewerTrust,
                            p.viewerNamedOnCommandLine};
}

SelectContext SelectContextOf(Program& p) {
  return SelectContext{p.con,    p.ui,   p.sound,  p.disk,          p.selection,
                       p.editor, p.defs, p.limits, p.flags.reentry, HandlersOf(p),
                       StepsOf(p)};
}

}  // namespace sw
