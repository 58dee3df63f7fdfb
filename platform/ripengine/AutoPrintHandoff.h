#pragma once
#include <string>

namespace ripcore {

// "Auto Print": a finished PRN of a mode-1 job goes to the program's raster
// server, as an outside engine hands it over: through the suite's client
// library TrelvoLink ("libTrelvoLink.so" of the program folder), to the
// address and ports that the program's "System/UiConfig.ini" names
// (config/UdpSverBindAddress, config/UdpSverPort, config/RipTcpSverPort).
// programDir: the folder above the engine's own "RIP" folder. True once the
// transfer has started; false, with the reason, when there is no client
// library, no server answered or the transfer did not start. The PRN file
// stays where it is in every case.
bool handAutoPrintJob(const std::string &programDir, const std::string &prnPath, std::string *why);

// The program folder of the engine library that holds this code.
std::string engineProgramDir();

} // namespace ripcore
