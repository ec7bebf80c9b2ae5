// The SVG drawing program that RasterizeSvgWithin starts for each document.

#include "engine/Image/SvgRasterizer.h"

int main(int argc, char** argv) { engine::RunSvgDrawingProgram(argc, argv); }
