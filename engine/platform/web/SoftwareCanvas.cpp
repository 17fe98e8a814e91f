#include "engine/render/SoftwareCanvas.h"

// The browser draws through WebGL; its software fallback is drawn by SDL alone, without pixman.
SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::Target(uint32_t*, int, int, int) { return false; }

void SoftwareCanvas::Fill(Rect, Color, Box) {}

void SoftwareCanvas::Draw(const SoftwarePicture&, const TextureDraw&, Box) {}
