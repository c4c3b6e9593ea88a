// PNG files of captured frames, through stb_image_write (its one implementation unit).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstring>

#include "platform/gl/gl_render_backend.h"

Status WritePng(const CapturedImage& image, const std::string& path) {
  if (path.empty()) return Status::Fail("no file name given");
  // The sides are widened to size_t before multiplying, so a large image cannot overflow int and
  // pass the size check.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
    return Status::Fail("nothing has been drawn yet");
  // Cleared so that a failure which sets no errno is not reported with the reason of some earlier
  // call.
  errno = 0;
  // Rows are packed without padding: 640 pixels make a stride of 2560 bytes.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return Status::Fail("cannot write " + path +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  return Status::Ok();
}
