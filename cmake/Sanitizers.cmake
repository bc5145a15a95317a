# One switch turns on AddressSanitizer and UndefinedBehaviorSanitizer for everything built.
if(ROVNICE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
