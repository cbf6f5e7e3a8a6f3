#pragma once
// The one way to stop the refresh tick while the shared arrays are rebuilt
// (show load and clear, universe changes, interface enumeration, DMX record,
// sequence regeneration). Every piece of such work holds a pause for as long
// as it runs; the tick stops with the first pause and runs again only when
// the last one goes, so nested work (a full load that reads, clears and
// derives the roles, an interface arriving during a load) never lets it run
// in between, and no piece of work starts it again under another's feet.
// Only the pauses switch the tick (PlaybackService::setRefreshTickEnabled).

class TickPause {
public:
    TickPause();
    ~TickPause();
    TickPause(const TickPause&) = delete;
    TickPause& operator=(const TickPause&) = delete;
};
