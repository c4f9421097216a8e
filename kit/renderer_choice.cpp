#include <strings.h>

#include <cstdlib>

#include "internal.h"

// KIT_RENDERER overrides the kit's guess about the X server: "accelerated"
// to try SDL's GPU renderer even where OpenGL would run in software (so the
// path most players get can be tried on a machine without a GPU), "software"
// to keep OpenGL out where a driver is known to misbehave.
namespace kit {

RendererChoice ChosenRenderer() {
    const char* value = std::getenv("KIT_RENDERER");
    if (value == nullptr || value[0] == '\0') return RendererChoice::kAutomatic;
    if (strcasecmp(value, "accelerated") == 0) return RendererChoice::kAccelerated;
    if (strcasecmp(value, "software") == 0) return RendererChoice::kSoftware;
    Log("Screen: KIT_RENDERER=\"%s\" is neither \"accelerated\" nor \"software\"; ignored", value);
    return RendererChoice::kAutomatic;
}

}  // namespace kit
