// The desktop links Debian's compiled stb library; the browser build compiles
// the image reader and writer it uses from the same headers here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
