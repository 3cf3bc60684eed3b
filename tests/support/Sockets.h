// Plain loopback sockets for the test servers and posters.
#pragma once

#include <string>

namespace trovex::test {

// A free TCP port on 127.0.0.1 at the time of asking.
int FreeLoopbackPort();
// A connection to 127.0.0.1:`port`, or -1.
int ConnectLoopback(int port);
// Sends all of `text` (stops quietly when the peer has gone).
void SendAll(int fd, const std::string& text);
// One line without its CR LF (or LF); "" at the end of the stream.
std::string ReadLine(int fd);

}  // namespace trovex::test
