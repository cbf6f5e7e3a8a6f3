#pragma once
// Bytes handed to the system for a connected stream socket without waiting:
// as many as its send buffer takes at once, and no signal when the peer has
// gone. For a socket whose own buffer is empty, so nothing overtakes what
// waits there.

#include <QtGlobal>

namespace socketSend {
// The bytes taken (0 when the system's buffer is full), or -1 when the
// connection has failed.
qint64 sendNow(qintptr descriptor, const char* data, qint64 size);
} // namespace socketSend
