#include "app/contexts.h"

#include "workspace/program.h"

namespace sw {

CardContext CardContextOf(Program& p) {
  return CardContext{WorkspaceContextOf(p), p.cards, p.shell, p.lastHeadingFile};
}

SetContext SetContextOf(Program& p) {
  return SetContext{WorkspaceContextOf(p), p.sets, p.lastSetHeadingFile};
}

UserDefsContext UserDefsContextOf(Program& p) {
  return UserDefsContext{p.con,    p.ui,   p.disk,      p.printer, p.clock,
                         p.editor, p.defs, p.selection, p.limits};
}

}  // namespace sw
