#include "workspace/program.h"

#include "text/convert.h"

namespace sw {

Program::Program(Services services, std::string commandLine)
    : con(services.console),
      sound(services.sound),
      printer(services.printer),
      disk(services.disk),
      shell(services.shell),
      clock(services.console.clock()),
      ui(services.console, services.sound, UpperCase(commandLine)) {}

}  // namespace sw
