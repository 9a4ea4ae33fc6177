// The desktop links Debian's compiled stb library; the browser build compiles
// the image reader and writer and the Vorbis decoder it uses from the same
// headers here. They are third-party code: their warnings are not ours.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wall"
#pragma clang diagnostic ignored "-Wextra"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_vorbis.h>
#pragma clang diagnostic pop
