# AddressSanitizer and UndefinedBehaviorSanitizer. ROVNICE_SANITIZER_FLAGS are the
# compile flags, here only, for the fuzz targets too; with ROVNICE_SANITIZE the
# interface target rovnice_sanitizers carries them to every target that links the
# product libraries.
set(ROVNICE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_library(rovnice_sanitizers INTERFACE)
if(ROVNICE_SANITIZE)
  target_compile_options(rovnice_sanitizers INTERFACE ${ROVNICE_SANITIZER_FLAGS})
  target_link_options(rovnice_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
