// Sound goes through Qt Multimedia to PulseAudio, whose connection runs on
// a threaded loop: everything that touches a connection from another thread
// must hold that loop's lock. Qt Multimedia 6.4 closes its connection at
// the end of the program without it, while the loop's thread may be
// waking up (a sink that just went idle tells it so), and both then change
// the loop's list of watched sockets at once: libpulse finds the list
// broken and aborts the console on its way out.
//
// These wrappers stand in front of libpulse's own functions for the whole
// program (a definition in the program comes before the library's): each
// connection is remembered with the threaded loop it was made on, and
// closing or releasing it from outside that loop's thread takes the loop's
// lock first. The lock is recursive, so a caller that already holds it (as
// every correct caller does) is not held up. Connections made on any other
// kind of loop pass straight through.

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// libpulse's own function of that name: the next definition after this
// program's. Missing only if libpulse is not loaded, and then nothing calls here.
template <typename F> F libpulse(const char* name) {
    auto* f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (!f) {
        std::fprintf(stderr, "libpulse has no %s\n", name);
        std::abort();
    }
    return f;
}

struct Loops {
    std::mutex mutex;
    std::vector<std::pair<pa_mainloop_api*, pa_threaded_mainloop*>> apis;
    std::vector<std::pair<pa_context*, pa_threaded_mainloop*>> contexts;

    pa_threaded_mainloop* loopOfApi(pa_mainloop_api* api) {
        std::lock_guard lock(mutex);
        for (const auto& [a, m] : apis)
            if (a == api) return m;
        return nullptr;
    }
    pa_threaded_mainloop* loopOf(pa_context* c) {
        std::lock_guard lock(mutex);
        for (const auto& [k, m] : contexts)
            if (k == c) return m;
        return nullptr;
    }
    void remember(pa_context* c, pa_threaded_mainloop* m) {
        std::lock_guard lock(mutex);
        // A freed connection's address may come back for a new one.
        std::erase_if(contexts, [c](const auto& e) { return e.first == c; });
        if (m) contexts.emplace_back(c, m);
    }
    void rememberApi(pa_mainloop_api* api, pa_threaded_mainloop* m) {
        std::lock_guard lock(mutex);
        if (std::none_of(apis.begin(), apis.end(), [api](const auto& e) { return e.first == api; }))
            apis.emplace_back(api, m);
    }
    void forget(pa_threaded_mainloop* m) {
        std::lock_guard lock(mutex);
        std::erase_if(apis, [m](const auto& e) { return e.second == m; });
        std::erase_if(contexts, [m](const auto& e) { return e.second == m; });
    }
};

// Never destroyed: libpulse is still called while the program's statics go.
Loops& loops() {
    static Loops* l = new Loops;
    return *l;
}

// Runs `call` holding the lock of the threaded loop `c` was made on, unless
// there is none or this is that loop's own thread (which holds it already).
template <typename Call> void underLoopLock(pa_context* c, Call&& call) {
    static const auto lock = libpulse<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_lock");
    static const auto unlock = libpulse<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_unlock");
    static const auto inThread = libpulse<int (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_in_thread");
    pa_threaded_mainloop* m = c ? loops().loopOf(c) : nullptr;
    if (!m || inThread(m)) {
        call();
        return;
    }
    lock(m);
    call();
    unlock(m);
}

} // namespace

extern "C" {

pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m) {
    static const auto real = libpulse<pa_mainloop_api* (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_get_api");
    pa_mainloop_api* api = real(m);
    if (api) loops().rememberApi(api, m);
    return api;
}

pa_context* pa_context_new(pa_mainloop_api* api, const char* name) {
    static const auto real = libpulse<pa_context* (*)(pa_mainloop_api*, const char*)>("pa_context_new");
    pa_context* c = real(api, name);
    if (c) loops().remember(c, loops().loopOfApi(api));
    return c;
}

void pa_context_disconnect(pa_context* c) {
    static const auto real = libpulse<void (*)(pa_context*)>("pa_context_disconnect");
    underLoopLock(c, [&] { real(c); });
}

void pa_context_unref(pa_context* c) {
    static const auto real = libpulse<void (*)(pa_context*)>("pa_context_unref");
    underLoopLock(c, [&] { real(c); });
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* m) {
    static const auto real = libpulse<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_free");
    loops().forget(m);
    real(m);
}

} // extern "C"
