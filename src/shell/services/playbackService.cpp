/*
 * Resolves the playback service in one place; the narrow accessors return what playback() gives as
 * a base-class reference, so a replaced service reaches them all.
 */
#include "shell/services/playbackService.h"

#include "shell/shell.h"

PlaybackService& Shell::playback() { return service<PlaybackService>(); }
PlaybackFrameControl& Shell::playbackFrameControl() { return playback(); }
PlaybackTransport& Shell::playbackTransport() { return playback(); }
PlaybackRecording& Shell::playbackRecording() { return playback(); }
PlaybackFiles& Shell::playbackFiles() { return playback(); }
PlaybackViews& Shell::playbackViews() { return playback(); }
PlaybackQueries& Shell::playbackQueries() { return playback(); }

