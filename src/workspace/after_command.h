// How a command of either workspace tells its loop what comes next.
#pragma once

namespace sw {

// What the loop does once a command is done.
enum class AfterCommand {
  kStay,       // wait for the next key
  kRedisplay,  // show the current record again (wrapped round the file)
  kLeaveFile,  // the open file was left: enter it (or the selection's new one) again
};

}  // namespace sw
