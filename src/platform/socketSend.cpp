/*
 * Makes one non-blocking send, repeated only when a signal interrupts it, so after a short count
 * the caller still holds the rest.
 */
#include "platform/socketSend.h"

#include <cerrno>
#include <sys/socket.h>

namespace socketSend {

qint64 sendNow(qintptr descriptor, const char* data, qint64 size) {
    for (;;) {
        const ssize_t taken = ::send(int(descriptor), data, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (taken >= 0) return taken;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

} // namespace socketSend
