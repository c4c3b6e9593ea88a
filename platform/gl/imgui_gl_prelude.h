// Put in front of the packaged ImGui OpenGL3 backend: GL comes through libepoxy, whose header
// declares every GL enum whatever the context. The backend takes GL_POLYGON_MODE and GL_CLIP_ORIGIN
// being defined as leave to call desktop-only state calls, which abort on an ES 3.0 context; the ES
// build hides them so that the backend keeps to what ES offers.
#pragma once

#include <epoxy/gl.h>

#ifdef IMGUI_IMPL_OPENGL_ES3
#undef GL_POLYGON_MODE
#undef GL_CLIP_ORIGIN
#endif
