#pragma once

namespace quorvel::host::windows {

/// Gives the GUI program a console where one is wanted: the console of the parent process (a
/// command prompt), or a new one when started under a debugger without a parent console. Started
/// from the desktop the program stays without a console.
void attachConsole();

} // namespace quorvel::host::windows
