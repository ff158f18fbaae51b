# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build. Recovery is off so
# that any report ends the process with a failure instead of being printed and forgotten.
option(DAK_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(DAK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Coverage instrumentation for every target of a fuzz build, so that the fuzz targets are
# guided by the libraries they call and the programs they start run sanitized.
if(DAK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
