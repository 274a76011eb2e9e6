// The translation unit that compiles the stb libraries the renderer shares:
// TrueType rasterising (fonts) and PNG decoding (sprites). PNG writing is
// compiled privately into Screenshot.cpp, so programs that also link another
// copy of it (the simulator's level maps) see no second definition.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
