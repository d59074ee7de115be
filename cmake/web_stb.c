// The stb decoders the web build links itself (desktop builds take them from Debian's libstb).
#include <stb/stb_vorbis.h>
