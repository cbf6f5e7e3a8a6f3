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

// The threaded loop each connection, and each loop's interface, belongs to.
struct Loops {
    template <typename K> using Table = std::vector<std::pair<K*, pa_threaded_mainloop*>>;
    std::mutex mutex;
    Table<pa_mainloop_api> apis;
    Table<pa_context> contexts;

    template <typename K> pa_threaded_mainloop* loopOf(const Table<K>& table, K* key) {
        std::lock_guard lock(mutex);
        for (const auto& [k, m] : table)
            if (k == key) return m;
        return nullptr;
    }
    // A freed connection's address may come back for a new one: the newest wins.
    template <typename K> void remember(Table<K>& table, K* key, pa_threaded_mainloop* m) {
        std::lock_guard lock(mutex);
        std::erase_if(table, [key](const auto& e) { return e.first == key; });
        if (m) table.emplace_back(key, m);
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
    pa_threaded_mainloop* m = c ? loops().loopOf(loops().contexts, c) : nullptr;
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
    if (api) loops().remember(loops().apis, api, m);
    return api;
}

pa_context* pa_context_new(pa_mainloop_api* api, const char* name) {
    static const auto real = libpulse<pa_context* (*)(pa_mainloop_api*, const char*)>("pa_context_new");
    pa_context* c = real(api, name);
    if (c) loops().remember(loops().contexts, c, loops().loopOf(loops().apis, api));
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
