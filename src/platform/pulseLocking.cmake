# The PulseAudio wrappers of pulseLocking.cpp stand in front of libpulse's
# own functions for the whole program; nothing calls them by name, so every
# program that links the platform is told to take them in.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
target_include_directories(platform PRIVATE ${PULSE_INCLUDE_DIRS})
target_link_options(platform INTERFACE "LINKER:--undefined=pa_context_disconnect")
