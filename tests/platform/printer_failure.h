// The way every printer reports a job it cannot finish: through the error
// handler's printer message, after which the job is dropped and the program
// goes on.
#pragma once

#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "platform/printer.h"
#include "test_program.h"

namespace sw::test {

// Prints one line on `printer` inside a program of `t`'s services and checks
// that ending the job shows the printer message, resumes the workspace after
// a key, and leaves no job to try again.
inline void ExpectPrinterFailureThenGoOn(TestProgram& t, Printer& printer) {
  Program program({t.con, t.sound, printer, t.disk, t.shell}, "");
  InstallErrorHandler(program);
  printer.Line("a card");
  EXPECT_THROW(printer.EndJob(), KeyScriptEnded);  // waiting on the message
  EXPECT_EQ(t.Text(24, 7, 39), "Printer Error (page 15 of your manual)!");
  t.Keys(" ");
  EXPECT_THROW(printer.EndJob(), ResumeWorkspace);
  printer.EndJob();  // the failed job was dropped: nothing is retried
}

}  // namespace sw::test
