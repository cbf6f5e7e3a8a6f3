# MIDI in and out: the ALSA sequencer through RtMidi, JACK through libjack.
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
pkg_check_modules(JACK REQUIRED IMPORTED_TARGET jack)
target_link_libraries(platform PUBLIC PkgConfig::RTMIDI PkgConfig::JACK)
