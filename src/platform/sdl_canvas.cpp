// Recording and executing draw commands on an SDL_Renderer or in memory; the design is in sdl_canvas.h.
#include "platform/sdl_canvas.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>  // clamp, min, max, sort, find_if
#include <cmath>      // floor, ceil, hypot for command bounds
#include <cstdint>    // 64-bit rectangle sums
#include <cstring>    // copying rows of the memory back buffer
#include <ctime>      // processor time of drawing

#include "platform/image_codec.h"
#include "platform/sdl_font.h"
#include "platform/soft_blend.h"

namespace qel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A headless game that never clears would grow its list forever; past this many commands the
// list is executed and dropped (the pixels stay exact, only the laziness is lost).
constexpr size_t kMaxPendingCommands = 100000;

SDL_Texture* CreateTextureFrom(SDL_Renderer* renderer, const DecodedImage& image, bool opaque) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  return texture;
}

PixelRect BoundsOfRect(double x, double y, double w, double h) {
  const double x0 = std::min(x, x + w), x1 = std::max(x, x + w);
  const double y0 = std::min(y, y + h), y1 = std::max(y, y + h);
  // One pixel of slack on each side covers the renderer's rounding.
  return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1};
}

PixelRect BoundsOfRotated(const SDL_FRect& d) {
  const double radius = 0.5 * std::hypot(double(d.w), double(d.h)) + 2;
  const double cx = d.x + d.w / 2.0, cy = d.y + d.h / 2.0;
  return {int(std::floor(cx - radius)), int(std::floor(cy - radius)), int(std::ceil(cx + radius)),
          int(std::ceil(cy + radius))};
}

bool IsWhole(float v) { return v == std::floor(v); }

// A stretched picture drawn over far more than the screen is drawn in pieces that stay on the
// screen: the software renderer scales a stretched picture that crosses the screen's edge into a
// temporary picture the size of the whole destination, which for a picture stretched out of all
// measure costs hundreds of megabytes a frame.
constexpr float kHugeWidth = 2.0f * kScreenWidth, kHugeHeight = 2.0f * kScreenHeight;

// One piece along one axis: source pixels [from, from + size) drawn over [at, at + extent).
struct AxisPiece {
  int from, size;
  float at, extent;
};

// Cuts one axis of a draw (source [from, from + size) over [at, at + extent), mirrored when
// `mirrored`) to the source pixels that show within [0, limit), in at most three pieces: the pixel
// at each edge, whose stretched block is cut at the edge (a block of one pixel looks the same at
// any size), and the whole pixels between them, drawn exactly where they were. Returns the count.
int CutAxisToScreen(int from, int size, float at, float extent, bool mirrored, int limit, AxisPiece pieces[3]) {
  const double scale = double(extent) / size;
  const double visible0 = std::max(double(at), 0.0), visible1 = std::min(double(at) + extent, double(limit));
  if (size <= 0 || visible1 <= visible0) return 0;
  // Pixels counted in drawing order (a mirrored axis draws the source backwards).
  const int first = std::clamp(int(std::floor((visible0 - at) / scale)), 0, size - 1);
  const int last = std::clamp(int(std::ceil((visible1 - at) / scale)) - 1, first, size - 1);
  const auto piece = [&](int d0, int d1, double left, double right) {
    return AxisPiece{from + (mirrored ? size - d1 : d0), d1 - d0, float(left), float(right - left)};
  };
  const auto edgeOf = [&](int d) { return at + d * scale; };
  if (first == last) {
    pieces[0] = piece(first, first + 1, visible0, visible1);
    return 1;
  }
  int count = 0;
  pieces[count++] = piece(first, first + 1, visible0, edgeOf(first + 1));
  if (last > first + 1) pieces[count++] = piece(first + 1, last, edgeOf(first + 1), edgeOf(last));
  pieces[count++] = piece(last, last + 1, edgeOf(last), visible1);
  return count;
}

// The part of the rectangle at (x, y), w x h, that lies inside `bounds` (empty when none does).
// The sums are taken in 64 bits, so any ints the callers pass are safe.
PixelRect ClipToBounds(int64_t x, int64_t y, int64_t w, int64_t h, const PixelRect& bounds) {
  const auto inside = [](int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); };
  return {inside(x, bounds.x0, bounds.x1), inside(y, bounds.y0, bounds.y1), inside(x + w, bounds.x0, bounds.x1),
          inside(y + h, bounds.y0, bounds.y1)};
}

// Processor time of the whole process (the renderer may draw on threads of its own).
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Adds the processor time of its scope to a counter.
class CpuTimer {
 public:
  explicit CpuTimer(double* total) : total_(total), start_(ProcessCpuMs()) {}
  ~CpuTimer() { *total_ += ProcessCpuMs() - start_; }
  CpuTimer(const CpuTimer&) = delete;
  CpuTimer& operator=(const CpuTimer&) = delete;

 private:
  double* total_;
  double start_;
};

// Copies a w x h block of 32-bit pixels between two buffers (strides in pixels).
void CopyBlock(const uint32_t* from, int fromStride, int fromX, int fromY, uint32_t* to, int toStride, int toX,
               int toY, int w, int h) {
  if (!pixman_blt(const_cast<uint32_t*>(from), to, fromStride, toStride, 32, 32, fromX, fromY, toX, toY, w, h)) {
    for (int row = 0; row < h; ++row) {
      std::memcpy(to + size_t(toY + row) * toStride + toX, from + size_t(fromY + row) * fromStride + fromX,
                  size_t(w) * 4);
    }
  }
}

}  // namespace

// The pixels behind one or more image handles.
struct SdlCanvas::Pixels {
  explicit Pixels(SDL_Renderer* r) : renderer(r) {}
  ~Pixels() {
    if (opaque && opaque != texture) SDL_DestroyTexture(opaque);
    if (texture) SDL_DestroyTexture(texture);
    if (fallbackOpaque) SDL_DestroyTexture(fallbackOpaque);
    if (fallbackTexture) SDL_DestroyTexture(fallbackTexture);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  SDL_Renderer* renderer;
  std::string path;    // picture file to decode from; empty for screen images
  int width = 0;
  int height = 0;
  bool screen = false;  // 1280 x 720 drawable image without alpha
  bool failed = false;  // the file could not be decoded; draws nothing
  bool hasAlpha = true;
  std::shared_ptr<PictureDecoder::Job> decoding;  // being decoded ahead, not yet taken
  // Card:
  SDL_Texture* texture = nullptr;  // with alpha (screen images: the target)
  SDL_Texture* opaque = nullptr;   // alpha ignored, for non-transparent draws; only for pictures with alpha
  // Memory:
  std::vector<uint32_t> straight;  // 0xAARRGGBB as decoded (screen images: the pixels); empty until then
  // Or, for pictures decoded as they load, the very pixels of fallbackTexture: one copy serves both
  // ways of drawing them (straight is then empty).
  const uint32_t* shared = nullptr;
  const uint32_t* Data() const { return shared ? shared : straight.data(); }
  bool HasPixels() const { return shared || !straight.empty(); }
  SDL_Texture* fallbackTexture = nullptr;  // on the fallback renderer: made as the picture loads when
                                           // pictures are decoded then, else when first needed
  SDL_Texture* fallbackOpaque = nullptr;
  bool fallbackStale = false;  // screen images: captured since the fallback textures were made
  uint32_t captures = 0;       // screen images: how often the screen was captured into them
};

struct SdlCanvas::Command {
  enum class Kind : uint8_t { kImage, kBox, kText };
  Kind kind = Kind::kImage;
  bool transparent = true;
  bool flip = false;
  bool filled = false;
  DrawState state;
  std::shared_ptr<Pixels> pixels;
  std::shared_ptr<const MaskPlane> mask;  // null when drawn without the mask
  SDL_Rect src{};
  SDL_FRect dst{};     // may have negative extents (mirrored stretch)
  double angle = 0.0;  // degrees, clockwise
  uint32_t color = 0;
  uint32_t textAt = 0;
  uint32_t textLength = 0;
  uint32_t captures = 0;  // the picture's capture count when the command was recorded
  PixelRect bounds;  // pixels the command may change; kept only for masked commands
};

namespace {

// Whether two recorded commands make the same pixels from the same back buffer. Debug texts are
// never taken as the same (their characters live in each frame's own text).
bool SameDrawing(const SdlCanvas::Command& a, const SdlCanvas::Command& b) {
  using Kind = SdlCanvas::Command::Kind;
  const auto sameRect = [](const auto& r, const auto& q) { return r.x == q.x && r.y == q.y && r.w == q.w && r.h == q.h; };
  return a.kind == b.kind && a.kind != Kind::kText && a.pixels == b.pixels && a.captures == b.captures &&
         a.mask == b.mask && a.transparent == b.transparent && a.flip == b.flip && a.filled == b.filled &&
         a.state.blend == b.state.blend && a.state.param == b.state.param && a.state.r == b.state.r &&
         a.state.g == b.state.g && a.state.b == b.state.b && a.state.linear == b.state.linear &&
         sameRect(a.src, b.src) && sameRect(a.dst, b.dst) && a.angle == b.angle && a.color == b.color;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, FileReader readFile, bool eagerDecode)
    : renderer_(renderer), readFile_(std::move(readFile)), eagerDecode_(eagerDecode) {}

SdlCanvas::~SdlCanvas() {
  decoder_.reset();  // finishes the picture it is decoding
  // Everything that holds pictures lets go of them first: their textures must go before the
  // fallback renderer, which takes its own textures with it.
  commands_.clear();
  previous_.clear();
  keptCommands_.clear();
  images_.clear();
  loaded_.clear();
  maskPlane_.reset();
  if (glyphs_) SDL_DestroyTexture(glyphs_);
  if (maskPatch_) SDL_DestroyTexture(maskPatch_);
  if (maskSaved_) SDL_DestroyTexture(maskSaved_);
  if (maskAlpha_) SDL_DestroyTexture(maskAlpha_);
  if (back_) SDL_DestroyTexture(back_);
  if (fallbackGlyphs_) SDL_DestroyTexture(fallbackGlyphs_);
  if (fallback_) SDL_DestroyRenderer(fallback_);
  if (memorySurface_) SDL_FreeSurface(memorySurface_);
}

bool SdlCanvas::Init() {
  SDL_RendererInfo info{};
  inMemory_ = composeInMemory_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (inMemory_ && !InitMemory()) return false;
  // Card: the render target everything is drawn on. Memory: the frame's way to the window.
  back_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                            inMemory_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                            kScreenHeight);
  if (!back_) return false;
  // The back buffer is read 1:1 for captures and stretched only when shown in a resized window.
  SDL_SetTextureScaleMode(back_, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
  commands_.reserve(1024);
  BeginFrame();
  return true;
}

bool SdlCanvas::InitMemory() {
  memory_.assign(size_t(kScreenWidth) * kScreenHeight, 0);
  // Made now: a first touch of this much fresh memory costs a frame's time.
  keptPixels_.assign(memory_.size(), 0);
  memorySurface_ = SDL_CreateRGBSurfaceWithFormatFrom(memory_.data(), kScreenWidth, kScreenHeight, 32,
                                                      kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (memorySurface_) fallback_ = SDL_CreateSoftwareRenderer(memorySurface_);
  return fallback_ != nullptr;
}

// ---- frame ---------------------------------------------------------------------------------

void SdlCanvas::BeginFrame() {
  // The list of a frame drawn from black is kept to be compared with the next one.
  if (drawnFromBlack_) previous_.swap(commands_);
  drawnFromBlack_ = false;
  commands_.clear();
  text_.clear();
  executed_ = 0;
  clearPending_ = true;
  frameDrawMs_ = 0.0;
  LetGoOfKeptPictures();
}

void SdlCanvas::BeginExecution() {
  if (inMemory_) {
    if (clearPending_) std::fill(memory_.begin(), memory_.end(), 0u);
    clearPending_ = false;
    return;
  }
  if (SDL_GetRenderTarget(renderer_) != back_) SDL_SetRenderTarget(renderer_, back_);
  if (clearPending_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    clearPending_ = false;
  }
}

void SdlCanvas::Rasterize() {
  if (!back_) return;
  if (!clearPending_ && executed_ == commands_.size()) {
    if (!inMemory_ && SDL_GetRenderTarget(renderer_) != back_) SDL_SetRenderTarget(renderer_, back_);
    return;
  }
  CpuTimer timer(&frameDrawMs_);
  ExecutePending();
}

void SdlCanvas::ExecutePending() {
  const size_t keepAt = inMemory_ && clearPending_ && executed_ == 0 ? ResumeFromKeptFrame() : 0;
  BeginExecution();
  size_t i = executed_;
  while (i < commands_.size()) {
    if (i == keepAt && keepAt > 0) KeepFrame(i);
    if (!commands_[i].mask) {
      Execute(commands_[i++]);
      continue;
    }
    // A run of commands under the same mask screen is restored in one go (two runs when the
    // frame is kept in the middle: each restores the same blocked cells).
    size_t end = i + 1;
    while (end < commands_.size() && commands_[end].mask == commands_[i].mask) ++end;
    if (i < keepAt && keepAt < end) end = keepAt;
    ExecuteMaskedRun(i, end);
    i = end;
  }
  if (keepAt > 0 && keepAt == commands_.size()) KeepFrame(keepAt);
  executed_ = commands_.size();
  FlushFallback();
}

// Memory: a frame that begins with the very commands of a kept frame begins from its kept pixels
// instead of black. Returns how many commands this frame shares with the last frame drawn from
// black when that is more than the kept ones, so that the pixels after them are kept instead;
// else 0.
size_t SdlCanvas::ResumeFromKeptFrame() {
  drawnFromBlack_ = true;
  const size_t limit = std::min(commands_.size(), previous_.size());
  size_t common = 0;
  while (common < limit && SameDrawing(commands_[common], previous_[common])) ++common;
  const size_t kept = keptCommands_.size();
  bool resumed = kept > 0 && kept <= commands_.size();
  for (size_t k = 0; resumed && k < kept; ++k) resumed = SameDrawing(commands_[k], keptCommands_[k]);
  if (resumed) {
    std::memcpy(memory_.data(), keptPixels_.data(), memory_.size() * 4);
    clearPending_ = false;
    executed_ = kept;
  } else {
    keptCommands_.clear();  // lets go of the pictures it holds
  }
  return common > (resumed ? kept : 0) ? common : 0;
}

// Memory: keeps the back buffer as the first `count` commands of this frame left it.
void SdlCanvas::KeepFrame(size_t count) {
  FlushFallback();
  std::memcpy(keptPixels_.data(), memory_.data(), memory_.size() * 4);
  keptCommands_.assign(commands_.begin(), commands_.begin() + ptrdiff_t(count));
}

void SdlCanvas::FlushFallback() {
  if (!fallbackDirty_) return;
  SDL_RenderFlush(fallback_);
  fallbackDirty_ = false;
}

// Makes ready the pictures the decoding thread has finished since the last frame, so that the
// frames that draw them find them ready.
void SdlCanvas::TakeDecodedPictures() {
  size_t kept = 0;
  for (std::weak_ptr<Pixels>& weak : decodingAhead_) {
    const std::shared_ptr<Pixels> p = weak.lock();
    if (!p || !p->decoding) continue;
    if (decoder_->Done(*p->decoding)) {
      Decode(*p);
      continue;
    }
    decodingAhead_[kept++] = std::move(weak);
  }
  decodingAhead_.resize(kept);
}

void SdlCanvas::Present() {
  if (!back_) return;
  CpuTimer timer(&frameDrawMs_);
  ExecutePending();
  TakeDecodedPictures();
  if (inMemory_) SDL_UpdateTexture(back_, nullptr, memory_.data(), kScreenWidth * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, back_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

double SdlCanvas::FullScreenBlendMs() {
  if (!back_) return 0.0;
  DecodedImage picture;
  picture.width = kScreenWidth;
  picture.height = kScreenHeight;
  picture.hasAlpha = true;
  picture.pixels.resize(size_t(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      picture.pixels[size_t(y) * kScreenWidth + x] = uint32_t((x + y) & 255) << 24 | uint32_t(x & 255) << 16 | uint32_t(y & 255);
  // Always SDL's own blitter, also when frames are made in memory: the yardstick stays the same
  // whichever way the frames are drawn.
  SDL_Renderer* renderer = inMemory_ ? fallback_ : renderer_;
  auto pixels = std::make_shared<Pixels>(renderer);
  pixels->width = kScreenWidth;
  pixels->height = kScreenHeight;
  pixels->texture = CreateTextureFrom(renderer, picture, false);
  if (!pixels->texture) return 0.0;
  const DrawState saved = state_;
  const bool maskWas = maskEnabled_;
  maskEnabled_ = false;
  std::vector<double> times;
  for (int i = 0; i < 15; ++i) {
    BeginFrame();
    ExecutePending();  // the clear is not part of it
    // The picture's own alpha channel does the blending.
    SDL_SetTextureBlendMode(pixels->texture, SDL_BLENDMODE_BLEND);
    double ms = 0.0;
    {
      CpuTimer timer(&ms);
      SDL_RenderCopy(renderer, pixels->texture, nullptr, nullptr);
      SDL_RenderFlush(renderer);
    }
    times.push_back(ms);
  }
  state_ = saved;
  maskEnabled_ = maskWas;
  BeginFrame();
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

size_t SdlCanvas::PendingCommands() const { return commands_.size() - executed_; }

bool SdlCanvas::ReadBackBuffer(std::vector<uint32_t>* pixels) {
  if (!back_) return false;
  Rasterize();
  if (inMemory_) {
    *pixels = memory_;
    for (uint32_t& p : *pixels) p |= 0xFF000000u;
    return true;
  }
  pixels->assign(size_t(kScreenWidth) * kScreenHeight, 0);
  ++readbacks_;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), kScreenWidth * 4) != 0) {
    return false;
  }
  for (uint32_t& p : *pixels) p |= 0xFF000000u;
  return true;
}

// ---- images --------------------------------------------------------------------------------

const SdlCanvas::ImageSlot* SdlCanvas::FindImage(int image) const {
  if (image < 1 || size_t(image) > images_.size()) return nullptr;
  const ImageSlot& slot = images_[size_t(image) - 1];
  return slot.pixels ? &slot : nullptr;
}

int SdlCanvas::AddImage(ImageSlot slot) {
  if (!freeImages_.empty()) {
    const int handle = freeImages_.back();
    freeImages_.pop_back();
    images_[size_t(handle) - 1] = std::move(slot);
    return handle;
  }
  images_.push_back(std::move(slot));
  return int(images_.size());
}

// Memory: keeps the decoded pixels.
void SdlCanvas::TakePixels(Pixels& p, DecodedImage&& decoded) {
  p.hasAlpha = decoded.hasAlpha;
  p.straight = std::move(decoded.pixels);
}

bool SdlCanvas::Decode(Pixels& p) {
  DecodedImage decoded;
  bool decodedOk = false;
  if (p.decoding) {
    decoder_->Finish(*p.decoding);
    decodedOk = p.decoding->ok;
    decoded = std::move(p.decoding->image);
    p.decoding.reset();
  } else {
    std::vector<uint8_t> bytes;
    decodedOk = readFile_(p.path, &bytes) && DecodeImage(bytes, &decoded);
  }
  if (!decodedOk || decoded.width != p.width || decoded.height != p.height || !Prepare(p, std::move(decoded))) {
    p.failed = true;
    return false;
  }
  return true;
}

// Everything a picture is drawn with, made from its decoded pixels at once, so that no draw has to
// wait for a texture: on a card the texture with alpha and, for pictures with translucent pixels,
// the one without; in memory the kept pixels and, when pictures are decoded as they load, the
// fallback renderer's texture (making one costs about as much as decoding).
bool SdlCanvas::Prepare(Pixels& p, DecodedImage&& decoded) {
  if (inMemory_) {
    TakePixels(p, std::move(decoded));
    if (p.straight.empty()) return false;
    if (eagerDecode_) ShareWithFallback(p);
    return true;
  }
  p.hasAlpha = decoded.hasAlpha;
  p.texture = CreateTextureFrom(renderer_, decoded, false);
  if (p.texture && p.hasAlpha) p.opaque = CreateTextureFrom(renderer_, decoded, true);
  return p.texture != nullptr;
}

// Memory: makes the fallback renderer's texture of a picture with an alpha channel and keeps its
// pixels as the picture's own (the software renderer's texture is plain memory in the same format),
// so that a picture is not held twice. Keeps the decoded pixels when that cannot be done.
void SdlCanvas::ShareWithFallback(Pixels& p) {
  SDL_Texture* texture =
      SDL_CreateTexture(fallback_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
  if (!texture) return;
  SDL_UpdateTexture(texture, nullptr, p.straight.data(), p.width * 4);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  SDL_UnlockTexture(texture);  // the software renderer's texture keeps its memory until destroyed
  p.fallbackTexture = texture;
  if (pitch != p.width * 4 || std::memcmp(pixels, p.straight.data(), p.straight.size() * 4) != 0) return;
  p.shared = static_cast<const uint32_t*>(pixels);
  std::vector<uint32_t>().swap(p.straight);
}

// Memory: whether the pixels are at hand (decoded now if need be).
bool SdlCanvas::HaveMemoryPixels(Pixels& p) {
  if (p.HasPixels()) return true;
  if (p.screen) {
    p.hasAlpha = false;
    p.straight.assign(size_t(p.width) * p.height, 0xFF000000u);
    return true;
  }
  if (p.failed) return false;
  return Decode(p) && p.HasPixels();
}

SDL_Texture* SdlCanvas::TextureFor(Pixels& p, bool opaque) {
  if (p.screen) {
    if (!p.texture) {
      p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, p.width, p.height);
      if (!p.texture) return nullptr;
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, p.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, previous);
    }
    return p.texture;
  }
  if (p.failed || (!p.texture && !Decode(p))) return nullptr;
  return opaque && p.hasAlpha ? p.opaque : p.texture;
}

// Whether a draw uses the texture with an alpha channel, as TextureFor chooses it: screen images
// never have one; pictures do unless drawn as opaque, and pictures without translucent pixels
// always do (their alpha is 255 everywhere). The two kinds of texture blend differently in SDL's
// software renderer, so the memory path follows the same choice.
bool SdlCanvas::DrawnWithAlphaChannel(const Pixels& p, bool transparent) {
  return !p.screen && (transparent || !p.hasAlpha);
}

// Memory: the picture as a texture of the fallback renderer, made from the kept pixels.
SDL_Texture* SdlCanvas::FallbackTextureFor(Pixels& p, bool opaque) {
  if (!HaveMemoryPixels(p)) return nullptr;
  if (p.fallbackStale) {
    if (p.fallbackTexture) SDL_DestroyTexture(p.fallbackTexture);
    if (p.fallbackOpaque) SDL_DestroyTexture(p.fallbackOpaque);
    p.fallbackTexture = p.fallbackOpaque = nullptr;
    p.fallbackStale = false;
  }
  const bool withAlpha = DrawnWithAlphaChannel(p, !opaque);
  SDL_Texture*& texture = withAlpha ? p.fallbackTexture : p.fallbackOpaque;
  if (!texture) {
    texture = SDL_CreateTexture(fallback_, withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                                SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (texture) SDL_UpdateTexture(texture, nullptr, p.Data(), p.width * 4);
  }
  return texture;
}

// A picture of that file loaded before and still about, made the last one loaded; null when none
// (a picture that could not be decoded is read again).
std::shared_ptr<SdlCanvas::Pixels> SdlCanvas::KeptPicture(std::string_view path) {
  const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                  [&](const std::shared_ptr<Pixels>& p) { return p->path == path; });
  if (found == loaded_.end()) return nullptr;
  std::shared_ptr<Pixels> pixels = std::move(*found);
  loaded_.erase(found);
  if (pixels->failed) return nullptr;
  loaded_.push_back(pixels);
  return pixels;
}

// Lets go of the pictures only this list holds, loaded longest ago first, until those left fit in
// the bound. A picture not decoded yet holds next to nothing.
void SdlCanvas::LetGoOfKeptPictures() {
  const auto bytesOf = [](const Pixels& p) {
    const bool decoded = p.HasPixels() || p.texture || p.decoding;
    return decoded ? size_t(p.width) * size_t(p.height) * (p.opaque ? 8 : 4) : 0;
  };
  size_t kept = 0;
  for (const std::shared_ptr<Pixels>& p : loaded_) {
    if (p.use_count() == 1) kept += bytesOf(*p);
  }
  for (auto it = loaded_.begin(); it != loaded_.end() && kept > keptBytes_;) {
    if (it->use_count() == 1 && bytesOf(**it) > 0) {
      kept -= bytesOf(**it);
      it = loaded_.erase(it);
    } else {
      ++it;
    }
  }
}

int SdlCanvas::LoadImage(std::string_view path) {
  if (std::shared_ptr<Pixels> kept = KeptPicture(path)) {
    const int w = kept->width, h = kept->height;
    return AddImage({std::move(kept), 0, 0, w, h});
  }
  std::vector<uint8_t> bytes;
  int w = 0, h = 0;
  if (!readFile_(path, &bytes) || !PeekImageSize(bytes, &w, &h)) return -1;
  auto pixels = std::make_shared<Pixels>(renderer_);
  pixels->path = std::string(path);
  pixels->width = w;
  pixels->height = h;
  if (eagerDecode_) {
    if (!decoder_) decoder_ = std::make_unique<PictureDecoder>();
    pixels->decoding = decoder_->Submit(std::move(bytes));
    decodingAhead_.push_back(pixels);
  }
  loaded_.push_back(pixels);
  LetGoOfKeptPictures();
  return AddImage({std::move(pixels), 0, 0, w, h});
}

void SdlCanvas::ReleaseImage(int image) {
  if (!FindImage(image)) return;
  images_[size_t(image) - 1] = ImageSlot{};
  freeImages_.push_back(image);
}

int SdlCanvas::DeriveImage(int x, int y, int w, int h, int source) {
  const ImageSlot* parent = FindImage(source);
  if (!parent || w <= 0 || h <= 0) return -1;
  const PixelRect inside = ClipToBounds(int64_t(parent->x) + x, int64_t(parent->y) + y, w, h,
                                        {parent->x, parent->y, parent->x + parent->w, parent->y + parent->h});
  if (inside.Empty()) return -1;
  ImageSlot slot{parent->pixels, inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0};
  return AddImage(std::move(slot));
}

int SdlCanvas::MakeScreenImage() {
  auto pixels = std::make_shared<Pixels>(renderer_);
  pixels->screen = true;
  pixels->hasAlpha = false;
  pixels->width = kScreenWidth;
  pixels->height = kScreenHeight;
  return AddImage({std::move(pixels), 0, 0, kScreenWidth, kScreenHeight});
}

void SdlCanvas::CaptureScreen(int image) {
  const ImageSlot* slot = FindImage(image);
  if (!slot || !slot->pixels->screen || !back_ || discard_) return;
  Rasterize();
  if (inMemory_) {
    Pixels& p = *slot->pixels;
    if (!HaveMemoryPixels(p)) return;
    for (int y = 0; y < slot->h; ++y) {
      std::memcpy(&p.straight[size_t(slot->y + y) * p.width + slot->x], &memory_[size_t(y) * kScreenWidth],
                  size_t(slot->w) * 4);
    }
    p.fallbackStale = p.fallbackTexture || p.fallbackOpaque;
    ++p.captures;
    return;
  }
  SDL_Texture* target = TextureFor(*slot->pixels, false);
  if (!target) return;
  SDL_SetRenderTarget(renderer_, target);
  const SDL_Rect from{0, 0, slot->w, slot->h};
  const SDL_Rect to{slot->x, slot->y, slot->w, slot->h};
  SDL_RenderCopy(renderer_, back_, &from, &to);
  SDL_SetRenderTarget(renderer_, back_);
}

bool SdlCanvas::ImageSize(int image, int* w, int* h) const {
  const ImageSlot* slot = FindImage(image);
  if (!slot) return false;
  *w = slot->w;
  *h = slot->h;
  return true;
}

// ---- recording -----------------------------------------------------------------------------

void SdlCanvas::Record(Command&& command) {
  command.state = state_;
  if (maskEnabled_ && maskPlane_) command.mask = maskPlane_;
  else command.bounds = {};
  commands_.push_back(std::move(command));
  if (commands_.size() - executed_ >= kMaxPendingCommands) {
    Rasterize();
    commands_.clear();
    text_.clear();
    executed_ = 0;
  }
}

void SdlCanvas::RecordImage(const ImageSlot& slot, int srcX, int srcY, int srcW, int srcH, double dstX,
                            double dstY, double dstW, double dstH, double angle, bool transparent, bool flip) {
  Command c;
  c.kind = Command::Kind::kImage;
  c.pixels = slot.pixels;
  c.captures = slot.pixels->captures;
  c.src = SDL_Rect{slot.x + srcX, slot.y + srcY, srcW, srcH};
  c.dst = SDL_FRect{float(dstX), float(dstY), float(dstW), float(dstH)};
  c.angle = angle;
  c.transparent = transparent;
  c.flip = flip;
  if (maskEnabled_ && maskPlane_) {
    c.bounds = angle != 0.0 ? BoundsOfRotated(c.dst) : BoundsOfRect(dstX, dstY, dstW, dstH);
  }
  Record(std::move(c));
}

void SdlCanvas::DrawImage(int x, int y, int image, bool transparent) {
  if (discard_) return;
  const ImageSlot* slot = FindImage(image);
  if (!slot) return;
  RecordImage(*slot, 0, 0, slot->w, slot->h, x, y, slot->w, slot->h, 0.0, transparent, false);
}

void SdlCanvas::DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
  if (discard_) return;
  const ImageSlot* slot = FindImage(image);
  if (!slot || x1 == x2 || y1 == y2) return;
  RecordImage(*slot, 0, 0, slot->w, slot->h, x1, y1, double(x2) - x1, double(y2) - y1, 0.0, transparent, false);
}

void SdlCanvas::DrawImageRotated(double cx, double cy, double scale, double angle, int image, bool transparent,
                                 bool flip) {
  if (discard_) return;
  const ImageSlot* slot = FindImage(image);
  if (!slot || scale == 0.0) return;
  const double w = slot->w * scale, h = slot->h * scale;
  RecordImage(*slot, 0, 0, slot->w, slot->h, cx - w / 2.0, cy - h / 2.0, w, h, angle * 180.0 / kPi, transparent,
              flip);
}

void SdlCanvas::DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent) {
  if (discard_) return;
  const ImageSlot* slot = FindImage(image);
  if (!slot) return;
  // Only the part that lies inside the image is drawn, at the place it would have had.
  const PixelRect part = ClipToBounds(srcX, srcY, w, h, {0, 0, slot->w, slot->h});
  if (part.Empty()) return;
  const int pw = part.x1 - part.x0, ph = part.y1 - part.y0;
  const double atX = double(x) + (double(part.x0) - srcX), atY = double(y) + (double(part.y0) - srcY);
  RecordImage(*slot, part.x0, part.y0, pw, ph, atX, atY, pw, ph, 0.0, transparent, false);
}

void SdlCanvas::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
  if (discard_) return;
  if (x1 == x2 || y1 == y2) return;
  Command c;
  c.kind = Command::Kind::kBox;
  c.dst = SDL_FRect{float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x2 - x1)),
                    float(std::abs(y2 - y1))};
  c.color = color;
  c.filled = filled;
  if (maskEnabled_ && maskPlane_) c.bounds = BoundsOfRect(c.dst.x, c.dst.y, c.dst.w, c.dst.h);
  Record(std::move(c));
}

void SdlCanvas::DrawDebugText(int x, int y, std::string_view ascii, uint32_t color) {
  if (discard_) return;
  if (ascii.empty()) return;
  Command c;
  c.kind = Command::Kind::kText;
  c.dst = SDL_FRect{float(x), float(y), 0, 0};
  c.color = color;
  c.textAt = uint32_t(text_.size());
  c.textLength = uint32_t(ascii.size());
  text_.append(ascii);
  if (maskEnabled_ && maskPlane_) {
    int lines = 1, column = 0, widest = 0;
    for (char ch : ascii) {
      column = ch == '\n' ? 0 : column + 1;
      lines += ch == '\n';
      widest = std::max(widest, column);
    }
    c.bounds = BoundsOfRect(x, y, widest * kGlyphAdvance, lines * kGlyphLineHeight);
  }
  Record(std::move(c));
}

void SdlCanvas::SetBlend(Blend mode, int param) {
  state_.blend = mode;
  state_.param = uint8_t(std::clamp(param, 0, 255));
}

void SdlCanvas::SetBrightness(int r, int g, int b) {
  state_.r = uint8_t(std::clamp(r, 0, 255));
  state_.g = uint8_t(std::clamp(g, 0, 255));
  state_.b = uint8_t(std::clamp(b, 0, 255));
}

void SdlCanvas::SetFilter(int filter) { state_.linear = filter != 0; }

// ---- masks ---------------------------------------------------------------------------------

int SdlCanvas::LoadMask(std::string_view path) {
  std::vector<uint8_t> bytes;
  DecodedImage decoded;
  if (!readFile_(path, &bytes) || !DecodeImage(bytes, &decoded)) return -1;
  auto picture = std::make_shared<const MaskPicture>(MakeMaskPicture(decoded));
  for (size_t i = 0; i < masks_.size(); ++i) {
    if (!masks_[i]) {
      masks_[i] = std::move(picture);
      return int(i) + 1;
    }
  }
  masks_.push_back(std::move(picture));
  return int(masks_.size());
}

void SdlCanvas::ReleaseMask(int mask) {
  if (mask >= 1 && size_t(mask) <= masks_.size()) masks_[size_t(mask) - 1].reset();
}

void SdlCanvas::DrawMask(int x, int y, int mask, int transMode) {
  if (discard_ || !maskPlane_ || mask < 1 || size_t(mask) > masks_.size() || !masks_[size_t(mask) - 1]) return;
  // Commands recorded earlier keep the mask screen they were drawn under.
  if (maskPlane_.use_count() > 1) maskPlane_ = std::make_shared<MaskPlane>(*maskPlane_);
  maskPlane_->Stamp(*masks_[size_t(mask) - 1], x, y, transMode);
}

bool SdlCanvas::CreateMaskScreen() {
  maskPlane_ = std::make_shared<MaskPlane>();
  return true;
}

// ---- execution -----------------------------------------------------------------------------

void SdlCanvas::SetScaleMode(SDL_Renderer* renderer, SDL_Texture* texture, bool linear) {
  const SDL_ScaleMode wanted = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &current);
  if (current == wanted) return;
  // Queued copies read the scale mode when they run, so they must run first.
  SDL_RenderFlush(renderer);
  SDL_SetTextureScaleMode(texture, wanted);
}

namespace {

// The renderer blend mode and alpha that our blend state means for a textured draw.
void ApplyTextureBlend(SDL_Texture* texture, Blend blend, uint8_t param, bool transparent) {
  switch (blend) {
    case Blend::kNone:
      SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureAlphaMod(texture, 255);
      break;
    case Blend::kAlpha:
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(texture, param);
      break;
    case Blend::kAdd:
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      SDL_SetTextureAlphaMod(texture, param);
      break;
  }
}

uint8_t Modulate(uint32_t color, int shift, uint8_t brightness) {
  return uint8_t(((color >> shift) & 0xFF) * brightness / 255);
}

}  // namespace

void SdlCanvas::Execute(const Command& c) {
  if (inMemory_) {
    // pixman for what it can do exactly enough; SDL's software renderer on the same memory for the rest.
    if (c.kind == Command::Kind::kImage && CompositeImage(c)) return;
    if (c.kind == Command::Kind::kBox && CompositeBox(c)) return;
    fallbackDirty_ = true;
  }
  SDL_Renderer* renderer = inMemory_ ? fallback_ : renderer_;
  switch (c.kind) {
    case Command::Kind::kImage: {
      SDL_Texture* texture =
          inMemory_ ? FallbackTextureFor(*c.pixels, !c.transparent) : TextureFor(*c.pixels, !c.transparent);
      if (texture) ExecuteImage(renderer, texture, c);
      break;
    }
    case Command::Kind::kBox:
      ExecuteBox(renderer, c);
      break;
    case Command::Kind::kText:
      if (SDL_Texture* glyphs = GlyphTexture(renderer, inMemory_ ? &fallbackGlyphs_ : &glyphs_))
        ExecuteText(renderer, glyphs, c);
      break;
  }
  if (inMemory_) FlushFallback();
}

void SdlCanvas::ExecuteImage(SDL_Renderer* renderer, SDL_Texture* texture, const Command& c) {
  SetScaleMode(renderer, texture, c.state.linear);
  SDL_SetTextureColorMod(texture, c.state.r, c.state.g, c.state.b);
  ApplyTextureBlend(texture, c.state.blend, c.state.param, c.transparent);

  SDL_FRect dst = c.dst;
  int flip = c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (dst.w < 0) {
    dst.x += dst.w;
    dst.w = -dst.w;
    flip ^= SDL_FLIP_HORIZONTAL;
  }
  if (dst.h < 0) {
    dst.y += dst.h;
    dst.h = -dst.h;
    flip ^= SDL_FLIP_VERTICAL;
  }
  const auto copy = [&](const SDL_Rect& src, const SDL_FRect& to) {
    if (c.angle == 0.0 && flip == SDL_FLIP_NONE) {
      if (IsWhole(to.x) && IsWhole(to.y) && IsWhole(to.w) && IsWhole(to.h)) {
        const SDL_Rect whole{int(to.x), int(to.y), int(to.w), int(to.h)};
        SDL_RenderCopy(renderer, texture, &src, &whole);
      } else {
        SDL_RenderCopyF(renderer, texture, &src, &to);
      }
      return;
    }
    SDL_RenderCopyExF(renderer, texture, &src, &to, c.angle, nullptr, SDL_RendererFlip(flip));
  };
  if (c.angle != 0.0 || (dst.w <= kHugeWidth && dst.h <= kHugeHeight)) {
    copy(c.src, dst);
    return;
  }
  AxisPiece across[3], down[3];
  const int columns = CutAxisToScreen(c.src.x, c.src.w, dst.x, dst.w, flip & SDL_FLIP_HORIZONTAL, kScreenWidth, across);
  const int rows = CutAxisToScreen(c.src.y, c.src.h, dst.y, dst.h, flip & SDL_FLIP_VERTICAL, kScreenHeight, down);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      copy({across[i].from, down[j].from, across[i].size, down[j].size},
           {across[i].at, down[j].at, across[i].extent, down[j].extent});
    }
  }
}

// Memory: a picture drawn unturned and unmirrored, at its own size or stretched without filtering
// to whole pixels, blended row by row with the arithmetic of SDL's software renderer
// (soft_blend.h), so that the pixels are the ones SDL would make. False for draws left to the
// fallback renderer (filtered ones, and stretches across the screen's edge beyond all measure,
// which are drawn in pieces).
bool SdlCanvas::CompositeImage(const Command& c) {
  const SDL_FRect& d = c.dst;
  if (c.angle != 0.0 || c.flip || !IsWhole(d.x) || !IsWhole(d.y)) return false;
  const bool stretched = d.w != float(c.src.w) || d.h != float(c.src.h);
  const bool acrossEdge = d.x < 0 || d.y < 0 || d.x + d.w > kScreenWidth || d.y + d.h > kScreenHeight;
  if (stretched && (c.state.linear || !IsWhole(d.w) || !IsWhole(d.h) || d.w <= 0 || d.h <= 0 ||
                    d.w > kHugeWidth || d.h > kHugeHeight)) {
    return false;
  }
  Pixels& p = *c.pixels;
  if (!HaveMemoryPixels(p)) return true;  // nothing to draw
  // The game's blend state in SDL's terms, as ApplyTextureBlend sets it.
  soft_blend::PictureBlend blend;
  using Mode = soft_blend::PictureBlend::Mode;
  blend.mode = c.state.blend == Blend::kAdd                       ? Mode::kAdd
               : c.state.blend == Blend::kAlpha || c.transparent ? Mode::kBlend
                                                                 : Mode::kCopy;
  blend.alpha = c.state.blend == Blend::kNone ? 255 : c.state.param;
  blend.sourceAlpha = DrawnWithAlphaChannel(p, c.transparent);
  blend.r = c.state.r;
  blend.g = c.state.g;
  blend.b = c.state.b;
  if (stretched) {
    const int w = int(d.w), h = int(d.h);
    stepsX_.resize(size_t(w));
    stepsY_.resize(size_t(h));
    picked_.resize(size_t(w));
    soft_blend::StretchSteps(c.src.w, w, stepsX_.data());
    soft_blend::StretchSteps(c.src.h, h, stepsY_.data());
    if (!acrossEdge) {
      for (int row = 0; row < h; ++row) {
        const uint32_t* from = &p.Data()[size_t(c.src.y + stepsY_[size_t(row)]) * p.width + c.src.x];
        for (int col = 0; col < w; ++col) picked_[size_t(col)] = from[stepsX_[size_t(col)]];
        soft_blend::StretchedRow(&memory_[size_t(int(d.y) + row) * kScreenWidth + int(d.x)], picked_.data(), w, blend);
      }
      return true;
    }
    // Across the screen's edge SDL first stretches the whole picture, unblended, into a picture of
    // the destination's size, and then draws that one unstretched: its visible part is picked the
    // same way and blended as an unstretched picture.
    const PixelRect shown = ClipToBounds(int64_t(d.x), int64_t(d.y), w, h, {0, 0, kScreenWidth, kScreenHeight});
    if (shown.Empty()) return true;
    const int left = shown.x0 - int(d.x), top = shown.y0 - int(d.y), visible = shown.x1 - shown.x0;
    for (int row = 0; row < shown.y1 - shown.y0; ++row) {
      const uint32_t* from = &p.Data()[size_t(c.src.y + stepsY_[size_t(top + row)]) * p.width + c.src.x];
      for (int col = 0; col < visible; ++col) picked_[size_t(col)] = from[stepsX_[size_t(left + col)]];
      soft_blend::PictureRow(&memory_[size_t(shown.y0 + row) * kScreenWidth + shown.x0], picked_.data(), visible,
                             blend);
    }
    return true;
  }
  // Only the part on the screen is drawn (taken in 64 bits: the place may be anywhere).
  const PixelRect on = ClipToBounds(int64_t(d.x), int64_t(d.y), c.src.w, c.src.h, {0, 0, kScreenWidth, kScreenHeight});
  if (on.Empty()) return true;
  const int x = on.x0, y = on.y0, w = on.x1 - on.x0, h = on.y1 - on.y0;
  const int srcX = c.src.x + int(int64_t(on.x0) - int64_t(d.x)), srcY = c.src.y + int(int64_t(on.y0) - int64_t(d.y));

  if (blend.mode == Mode::kCopy && (blend.r & blend.g & blend.b) == 255) {
    CopyBlock(p.Data(), p.width, srcX, srcY, memory_.data(), kScreenWidth, x, y, w, h);
    return true;
  }
  for (int row = 0; row < h; ++row) {
    soft_blend::PictureRow(&memory_[size_t(y + row) * kScreenWidth + x], &p.Data()[size_t(srcY + row) * p.width + srcX],
                           w, blend);
  }
  return true;
}

// Memory: filled boxes, with the arithmetic of SDL's software renderer; outlines go to the fallback.
bool SdlCanvas::CompositeBox(const Command& c) {
  if (!c.filled) return false;
  const uint32_t color = uint32_t(Modulate(c.color, 16, c.state.r)) << 16 | uint32_t(Modulate(c.color, 8, c.state.g)) << 8 |
                         uint32_t(Modulate(c.color, 0, c.state.b));
  const PixelRect on = ClipToBounds(int64_t(c.dst.x), int64_t(c.dst.y), int64_t(c.dst.w), int64_t(c.dst.h),
                                    {0, 0, kScreenWidth, kScreenHeight});
  if (on.Empty()) return true;
  const int x = on.x0, y = on.y0, w = on.x1 - on.x0, h = on.y1 - on.y0;
  if (c.state.blend == Blend::kNone) {
    if (!pixman_fill(memory_.data(), kScreenWidth, 32, x, y, w, h, 0xFF000000u | color)) {
      for (int row = 0; row < h; ++row) soft_blend::BoxRow(&memory_[size_t(y + row) * kScreenWidth + x], w, color, soft_blend::PictureBlend::Mode::kCopy, 255);
    }
    return true;
  }
  const auto mode = c.state.blend == Blend::kAdd ? soft_blend::PictureBlend::Mode::kAdd : soft_blend::PictureBlend::Mode::kBlend;
  for (int row = 0; row < h; ++row)
    soft_blend::BoxRow(&memory_[size_t(y + row) * kScreenWidth + x], w, color, mode, c.state.param);
  return true;
}

void SdlCanvas::ExecuteBox(SDL_Renderer* renderer, const Command& c) {
  uint8_t alpha = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (c.state.blend == Blend::kAlpha) mode = SDL_BLENDMODE_BLEND, alpha = c.state.param;
  if (c.state.blend == Blend::kAdd) mode = SDL_BLENDMODE_ADD, alpha = c.state.param;
  SDL_SetRenderDrawBlendMode(renderer, mode);
  SDL_SetRenderDrawColor(renderer, Modulate(c.color, 16, c.state.r), Modulate(c.color, 8, c.state.g),
                         Modulate(c.color, 0, c.state.b), alpha);
  const SDL_Rect rect{int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};
  if (c.filled) SDL_RenderFillRect(renderer, &rect);
  else SDL_RenderDrawRect(renderer, &rect);
}

SDL_Texture* SdlCanvas::GlyphTexture(SDL_Renderer* renderer, SDL_Texture** atlasTexture) {
  if (*atlasTexture) return *atlasTexture;
  // All 95 glyphs side by side, white ink on transparent.
  DecodedImage atlas;
  atlas.width = 95 * kGlyphAdvance;
  atlas.height = kGlyphHeight;
  atlas.pixels.assign(size_t(atlas.width) * atlas.height, 0x00FFFFFFu);
  for (int i = 0; i < 95; ++i) {
    const uint8_t* rows = GlyphRows(char(32 + i));
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        if (rows[y] & (0x10 >> x)) atlas.pixels[size_t(y) * atlas.width + i * kGlyphAdvance + x] = 0xFFFFFFFFu;
      }
    }
  }
  *atlasTexture = CreateTextureFrom(renderer, atlas, false);
  return *atlasTexture;
}

void SdlCanvas::ExecuteText(SDL_Renderer* renderer, SDL_Texture* glyphs, const Command& c) {
  SetScaleMode(renderer, glyphs, false);
  SDL_SetTextureColorMod(glyphs, Modulate(c.color, 16, c.state.r), Modulate(c.color, 8, c.state.g),
                         Modulate(c.color, 0, c.state.b));
  ApplyTextureBlend(glyphs, c.state.blend, c.state.param, true);
  int penX = int(c.dst.x), penY = int(c.dst.y);
  for (char ch : std::string_view(text_).substr(c.textAt, c.textLength)) {
    if (ch == '\n') {
      penX = int(c.dst.x);
      penY += kGlyphLineHeight;
      continue;
    }
    int index = static_cast<unsigned char>(ch) - 32;
    if (index < 0 || index >= 95) index = '?' - 32;
    const SDL_Rect from{index * kGlyphAdvance, 0, kGlyphWidth, kGlyphHeight};
    const SDL_Rect to{penX, penY, kGlyphWidth, kGlyphHeight};
    SDL_RenderCopy(renderer, glyphs, &from, &to);
    penX += kGlyphAdvance;
  }
}

// Masked drawing: a run of commands under one mask screen is drawn straight onto the back buffer
// and the blocked cells of the touched area are put back afterwards, from a copy kept before the
// run. Only the stretches of the area that hold blocked cells are kept.
void SdlCanvas::ExecuteMaskedRun(size_t first, size_t end) {
  const MaskPlane& plane = *commands_[first].mask;
  PixelRect touched;
  for (size_t k = first; k < end; ++k) touched = touched.Union(commands_[k].bounds);
  const std::vector<PixelRect> rects =
      plane.BlockedRects(touched.Intersect({0, 0, kScreenWidth, kScreenHeight}));
  if (rects.empty()) {
    for (size_t k = first; k < end; ++k) Execute(commands_[k]);
    return;
  }
  if (inMemory_) {
    ExecuteMaskedRunInMemory(first, end, rects);
    return;
  }
  if (customBlend_ && ExecuteMaskedRunOnCard(first, end, rects)) return;
  customBlend_ = false;
  ExecuteMaskedRunByReadback(first, end, rects);
}

void SdlCanvas::ExecuteMaskedRunInMemory(size_t first, size_t end, const std::vector<PixelRect>& rects) {
  size_t cells = 0;
  for (const PixelRect& r : rects) cells += size_t(r.x1 - r.x0) * (r.y1 - r.y0);
  patchPixels_.resize(cells);
  uint32_t* kept = patchPixels_.data();
  for (const PixelRect& r : rects) {
    const int w = r.x1 - r.x0;
    for (int y = r.y0; y < r.y1; ++y, kept += w) std::memcpy(kept, &memory_[size_t(y) * kScreenWidth + r.x0], size_t(w) * 4);
  }
  for (size_t k = first; k < end; ++k) Execute(commands_[k]);
  FlushFallback();
  const MaskPlane& plane = *commands_[first].mask;
  kept = patchPixels_.data();
  for (const PixelRect& r : rects) {
    const int w = r.x1 - r.x0;
    for (int y = r.y0; y < r.y1; ++y, kept += w) {
      const uint8_t* blocked = plane.Row(y) + r.x0;
      uint32_t* row = &memory_[size_t(y) * kScreenWidth + r.x0];
      for (int x = 0; x < w; ++x) {
        if (blocked[x]) row[x] = kept[x];
      }
    }
  }
}

// Card: the touched stretches of the back buffer are copied into a second render target, whose
// alpha is then replaced by the mask screen's (255 blocked, 0 open) with a blend mode that writes
// alpha only; after the run that copy is blended back, which restores exactly the blocked cells.
// False when the renderer does not take the alpha-only blend mode.
bool SdlCanvas::ExecuteMaskedRunOnCard(size_t first, size_t end, const std::vector<PixelRect>& rects) {
  const std::shared_ptr<const MaskPlane>& plane = commands_[first].mask;
  const SDL_BlendMode alphaOnly =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
  if (!maskSaved_) {
    maskSaved_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                                   kScreenHeight);
    maskAlpha_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kScreenWidth,
                                   kScreenHeight);
    if (!maskSaved_ || !maskAlpha_ || SDL_SetTextureBlendMode(maskAlpha_, alphaOnly) != 0) return false;
    SDL_SetTextureScaleMode(maskSaved_, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(maskAlpha_, SDL_ScaleModeNearest);
  }
  if (maskUploaded_ != plane) {
    // Sent to the card once per mask screen.
    patchPixels_.resize(size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* blocked = plane->Row(y);
      uint32_t* row = &patchPixels_[size_t(y) * kScreenWidth];
      for (int x = 0; x < kScreenWidth; ++x) row[x] = blocked[x] ? 0xFF000000u : 0u;
    }
    SDL_UpdateTexture(maskAlpha_, nullptr, patchPixels_.data(), kScreenWidth * 4);
    maskUploaded_ = plane;
  }
  SDL_SetRenderTarget(renderer_, maskSaved_);
  SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
  for (const PixelRect& r : rects) {
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    SDL_RenderCopy(renderer_, back_, &rect, &rect);
    SDL_RenderCopy(renderer_, maskAlpha_, &rect, &rect);
  }
  SDL_SetRenderTarget(renderer_, back_);
  for (size_t k = first; k < end; ++k) Execute(commands_[k]);
  SDL_SetTextureBlendMode(maskSaved_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(maskSaved_, 255, 255, 255);
  SDL_SetTextureAlphaMod(maskSaved_, 255);
  for (const PixelRect& r : rects) {
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    SDL_RenderCopy(renderer_, maskSaved_, &rect, &rect);
  }
  return true;
}

// Card without custom blend modes: the blocked stretches are read back before the run, their
// blocked cells marked opaque and their open cells transparent, and after the run that patch is
// blended over the result. Plain alpha blending with alpha 0 or 255 is exact.
void SdlCanvas::ExecuteMaskedRunByReadback(size_t first, size_t end, const std::vector<PixelRect>& rects) {
  const MaskPlane& plane = *commands_[first].mask;
  if (!maskPatch_) {
    maskPatch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                   kScreenHeight);
    if (!maskPatch_) return;
    SDL_SetTextureBlendMode(maskPatch_, SDL_BLENDMODE_BLEND);
  }
  // The patches lie side by side in patchPixels_, each with its own width as pitch.
  size_t cells = 0;
  for (const PixelRect& r : rects) cells += size_t(r.x1 - r.x0) * (r.y1 - r.y0);
  patchPixels_.resize(cells);
  uint32_t* patch = patchPixels_.data();
  for (const PixelRect& r : rects) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    const SDL_Rect rect{r.x0, r.y0, w, h};
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, patch, w * 4);
    ++readbacks_;
    for (int y = 0; y < h; ++y) {
      const uint8_t* blocked = plane.Row(r.y0 + y) + r.x0;
      uint32_t* row = patch + size_t(y) * w;
      for (int x = 0; x < w; ++x) row[x] = (row[x] & 0x00FFFFFFu) | (blocked[x] ? 0xFF000000u : 0u);
    }
    patch += size_t(w) * h;
  }
  for (size_t k = first; k < end; ++k) Execute(commands_[k]);
  patch = patchPixels_.data();
  for (const PixelRect& r : rects) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    const SDL_Rect rect{r.x0, r.y0, w, h};
    SDL_UpdateTexture(maskPatch_, &rect, patch, w * 4);
    SDL_RenderCopy(renderer_, maskPatch_, &rect, &rect);
    patch += size_t(w) * h;
  }
}

}  // namespace qel
