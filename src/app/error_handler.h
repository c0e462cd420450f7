// The one error handler: every failing disk, printer or memory operation
// hands it its failure code. It retries (returns), resumes the selection or
// the workspace loop (throws ResumeSelection / ResumeWorkspace) or ends the
// program (throws ProgramEnd).
#pragma once

namespace sw {

class Program;

void HandleFailure(Program& program, int code);
// Routes the disk's and the printer's failures to HandleFailure.
void InstallErrorHandler(Program& program);

}  // namespace sw
