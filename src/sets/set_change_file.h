// Change FILE of the sets workspace: another manufacturer's set file of the
// same card type (or the mixed one) from one list, or any file through the
// selection screens. It only decides the new selection; the workspace
// saves the old file and opens the new one.
#pragma once

namespace sw {

struct SetContext;

// Changes context.selection, or leaves it as it was and sets
// editor.cancelled. The reentry flag is set while the selection screens run
// and cleared by a cancel.
void ChangeSetFile(const SetContext& context);

}  // namespace sw
