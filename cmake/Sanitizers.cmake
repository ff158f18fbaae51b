# AddressSanitizer and UndefinedBehaviorSanitizer, for every target that links
# dak_sanitizers. The package's libraries link it PUBLIC, so that whatever links them is
# built and linked alike; a program that links none of them links it itself. A program
# that must run unsanitized (the judge's stand-in solutions, which run under a memory
# limit) links none of these. Recovery is off so that any report ends the process with a
# failure instead of being printed and forgotten.
option(DAK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
add_library(dak_sanitizers INTERFACE)
if(DAK_SANITIZE)
  target_compile_options(dak_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(dak_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Coverage instrumentation in a fuzz build, so that the fuzz targets are guided by the
# libraries they call and the programs they start run sanitized.
if(DAK_FUZZ)
  target_compile_options(dak_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
