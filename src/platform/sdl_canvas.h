// Drawing for the SDL backend: images, boxes, debug text and masks on an SDL_Renderer.
//
// Every draw call is recorded, with the blend, brightness, filter and mask state of that moment,
// in the frame's command list; BeginFrame starts a new list. Commands reach pixels only when
// somebody needs them (Rasterize: every frame in a window, on request when headless, and always
// before a capture, a screenshot or a read-back). They are executed in order onto a back buffer
// that was cleared at BeginFrame, each exactly once, so the pixels never depend on whether
// earlier frames were rasterised. A headless game that nobody watches therefore pays only for
// recording.
//
// Two ways of making the pixels, chosen by the renderer:
// - On a graphics card (an accelerated renderer) the back buffer is a 1280 x 720 render target
//   without alpha and pictures are textures. Masked drawing keeps the blocked cells with a copy in
//   a second render target and blending, so the card never has to send pixels back.
// - Without one (SDL's software renderer, and always headless) the back buffer is memory.
//   Pictures drawn at their own size or stretched without filtering, and filled boxes, are
//   composited there four pixels at a time with the very arithmetic of SDL's software blitters
//   (soft_blend.h; plain copies and fills by pixman), so the pixels are bit for bit the ones SDL
//   makes, only much cheaper. Turned, mirrored and filtered pictures, pictures stretched far beyond
//   the screen, outlines and the debug font go through SDL's software renderer on the same memory.
//   The window's renderer only shows the finished buffer.
// Images keep their pixels (textures, or memory) shared between an image and the sub-images cut
// from it; releasing an image handle never invalidates its sub-images or commands still waiting in
// the list. In memory, a picture decoded as it loads is held once: the software renderer's texture
// of it is the memory the compositor reads.
//
// A picture file loaded again while its pixels are still about (another handle, or kept after its
// last handle went) shares them instead of being read and decoded again: screens opened again find
// their sheets ready. Pictures nobody holds any more are kept up to a bound in bytes, the ones
// loaded longest ago let go first.
//
// Pictures decoded as they load are decoded on a thread of their own (picture_decoder.h) and made
// ready between frames; a frame that needs one sooner decodes it or waits for it then. Headless
// runs that may never need pixels decode on first need instead, and one told that nobody will look
// (DiscardDrawing) records nothing at all.
#pragma once

#include <cstdint>      // colours and pixels
#include <functional>   // reading picture files
#include <memory>       // shared textures and mask planes
#include <string>       // picture paths, debug text
#include <string_view>  // path and text arguments
#include <vector>       // tables and command list

#include "platform/picture_decoder.h"
#include "platform/platform.h"
#include "platform/sdl_mask.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qel {

class SdlCanvas {
 public:
  // Reads a data file's bytes by game path; false when absent.
  using FileReader = std::function<bool(std::string_view, std::vector<uint8_t>*)>;

  // `eagerDecode`: decode pictures as soon as they are loaded (windowed play), on a thread of their
  // own, rather than on first rasterisation (headless runs that may never need their pixels). A
  // picture drawn before its thread is done is decoded or waited for then: pixels never depend on
  // timing.
  SdlCanvas(SDL_Renderer* renderer, FileReader readFile, bool eagerDecode);
  ~SdlCanvas();
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Without a graphics card, composite in memory (the default) or leave all drawing to SDL's
  // software renderer (for comparing the two). Set before Init.
  void ComposeInMemory(bool on) { composeInMemory_ = on; }
  // How many bytes of decoded pictures that no handle holds any more are kept for loading again.
  void KeepReleasedPictures(size_t bytes) { keptBytes_ = bytes; }
  // Creates the back buffer; false when the renderer cannot make render targets.
  bool Init();

  // ---- frame ----
  // Starts a new frame: empty command list, back buffer to be cleared to black.
  void BeginFrame();
  // Executes every command recorded so far this frame.
  void Rasterize();
  // Rasterises and shows the back buffer in the window, letterboxed.
  void Present();
  // Commands recorded and not yet executed.
  size_t PendingCommands() const;
  // Whether drawing from now on is dropped: nobody will look at it. Draws and mask stamps record
  // nothing and captures keep nothing.
  void DiscardDrawing(bool on) { discard_ = on; }
  // The back buffer as drawn so far this frame: 1280 x 720 words 0xFFRRGGBB.
  bool ReadBackBuffer(std::vector<uint32_t>* pixels);

  // ---- costs, for timing ----
  // Whether this frame's pixels have been made (the back buffer was cleared and drawn on).
  bool FramePixelsMade() const { return !clearPending_; }
  // Processor milliseconds spent making and showing this frame's pixels so far.
  double FrameDrawMs() const { return frameDrawMs_; }
  // Pixels read back from the renderer's back buffer since start (each read counts once).
  uint64_t Readbacks() const { return readbacks_; }
  // The yardstick for drawing costs: processor milliseconds (median of a few tries) of alpha
  // blending one 1280 x 720 picture with an alpha channel over the whole back buffer, the way
  // the frame's drawing does it. Starts a new frame.
  double FullScreenBlendMs();

  // ---- images ----
  // PNG or JPEG by game path; -1 when absent or not a picture.
  int LoadImage(std::string_view path);
  // Forgets a handle; sub-images and pending commands keep the pixels alive.
  void ReleaseImage(int image);
  // A rectangle of another image, sharing its pixels; -1 when it lies outside.
  int DeriveImage(int x, int y, int w, int h, int source);
  // A 1280 x 720 drawable image without alpha, black.
  int MakeScreenImage();
  // Copies the back buffer as drawn so far into a screen image.
  void CaptureScreen(int image);
  // Size of an image; false for a bad handle.
  bool ImageSize(int image, int* w, int* h) const;

  // ---- drawing (transparent = use the picture's alpha; false draws it as opaque) ----
  // The image with its top-left corner at (x, y).
  void DrawImage(int x, int y, int image, bool transparent);
  // The image stretched into (x1, y1)-(x2, y2); a reversed edge pair mirrors it.
  void DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
  // The image scaled and turned clockwise by `angle` radians about (cx, cy); `flip` mirrors it.
  void DrawImageRotated(double cx, double cy, double scale, double angle, int image, bool transparent,
                        bool flip);
  // The w x h rectangle at (srcX, srcY) of the image, drawn at (x, y).
  void DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent);
  // A box over [x1, x2) x [y1, y2) in 0xRRGGBB, filled or as a one-pixel outline.
  void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled);
  // ASCII in the built-in 5 x 7 font; '\n' starts a new line.
  void DrawDebugText(int x, int y, std::string_view ascii, uint32_t color);
  // Blend mode for the following draws; param (opacity or added strength) clamped to 0..255.
  void SetBlend(Blend mode, int param);
  // Colour multipliers 0..255 for the following draws.
  void SetBrightness(int r, int g, int b);
  // 0 nearest, anything else bilinear, for the following draws.
  void SetFilter(int filter);

  // ---- masks (semantics in sdl_mask.h) ----
  // A mask picture by game path; -1 when absent or not a picture.
  int LoadMask(std::string_view path);
  // Forgets a mask picture.
  void ReleaseMask(int mask);
  // Stamps a mask picture into the mask screen (nothing without a mask screen).
  void DrawMask(int x, int y, int mask, int transMode);
  // Whether the following draws go through the mask screen.
  void SetMaskEnabled(bool on) { maskEnabled_ = on; }
  // A fresh, all-open mask screen.
  bool CreateMaskScreen();
  // Drops the mask screen; masked draws then reach every pixel.
  void DeleteMaskScreen() { maskPlane_.reset(); }

 private:
  struct Pixels;
  struct ImageSlot {
    std::shared_ptr<Pixels> pixels;  // null for a free slot
    int x = 0, y = 0, w = 0, h = 0;  // the image's rectangle inside its pixels
  };
  struct DrawState {
    Blend blend = Blend::kNone;
    uint8_t param = 255;
    uint8_t r = 255, g = 255, b = 255;
    bool linear = false;
  };

 public:
  struct Command;  // public for comparing two of them in the source file

 private:
  const ImageSlot* FindImage(int image) const;
  int AddImage(ImageSlot slot);
  bool Decode(Pixels& p);
  bool Prepare(Pixels& p, DecodedImage&& decoded);
  void TakePixels(Pixels& p, DecodedImage&& decoded);
  bool HaveMemoryPixels(Pixels& p);
  void ShareWithFallback(Pixels& p);
  SDL_Texture* TextureFor(Pixels& p, bool opaque);
  SDL_Texture* FallbackTextureFor(Pixels& p, bool opaque);
  static bool DrawnWithAlphaChannel(const Pixels& p, bool transparent);
  SDL_Texture* GlyphTexture(SDL_Renderer* renderer, SDL_Texture** atlas);
  void SetScaleMode(SDL_Renderer* renderer, SDL_Texture* texture, bool linear);
  bool InitMemory();

  void Record(Command&& command);
  void RecordImage(const ImageSlot& slot, int srcX, int srcY, int srcW, int srcH, double dstX, double dstY,
                   double dstW, double dstH, double angle, bool transparent, bool flip);
  void BeginExecution();
  void ExecutePending();
  size_t ResumeFromKeptFrame();
  void KeepFrame(size_t count);
  void Execute(const Command& c);
  void ExecuteImage(SDL_Renderer* renderer, SDL_Texture* texture, const Command& c);
  void ExecuteBox(SDL_Renderer* renderer, const Command& c);
  void ExecuteText(SDL_Renderer* renderer, SDL_Texture* glyphs, const Command& c);
  void ExecuteMaskedRun(size_t first, size_t end);
  void ExecuteMaskedRunInMemory(size_t first, size_t end, const std::vector<PixelRect>& rects);
  bool ExecuteMaskedRunOnCard(size_t first, size_t end, const std::vector<PixelRect>& rects);
  void ExecuteMaskedRunByReadback(size_t first, size_t end, const std::vector<PixelRect>& rects);
  bool CompositeImage(const Command& c);
  bool CompositeBox(const Command& c);
  void FlushFallback();
  void TakeDecodedPictures();
  std::shared_ptr<Pixels> KeptPicture(std::string_view path);
  void LetGoOfKeptPictures();

  SDL_Renderer* renderer_;
  FileReader readFile_;
  bool eagerDecode_;
  bool composeInMemory_ = true;
  bool inMemory_ = false;              // pixels made in memory (software renderer or headless)
  SDL_Texture* back_ = nullptr;        // card: the back buffer; memory: the frame on its way to the window
  SDL_Texture* maskPatch_ = nullptr;   // card without custom blending: blocked cells restored after a masked run
  SDL_Texture* maskSaved_ = nullptr;   // card: the back buffer's blocked cells kept over a masked run
  SDL_Texture* maskAlpha_ = nullptr;   // card: the mask screen as alpha, 255 where blocked
  std::shared_ptr<const MaskPlane> maskUploaded_;  // the mask screen maskAlpha_ holds
  bool customBlend_ = true;            // card: the renderer takes our alpha-only blend mode
  SDL_Texture* glyphs_ = nullptr;      // debug font atlas
  std::vector<uint32_t> patchPixels_;  // staging for maskPatch_, or the kept cells in memory

  // Memory: the back buffer, SDL's software renderer drawing into it, and scratch space.
  std::vector<uint32_t> memory_;             // 1280 x 720 words 0x??RRGGBB
  SDL_Surface* memorySurface_ = nullptr;
  SDL_Renderer* fallback_ = nullptr;
  SDL_Texture* fallbackGlyphs_ = nullptr;
  bool fallbackDirty_ = false;               // fallback_ may hold queued drawing
  std::vector<int> stepsX_, stepsY_;        // stretched pictures: the source column and row of each pixel
  std::vector<uint32_t> picked_;             // stretched pictures: one row's source pixels

  std::unique_ptr<PictureDecoder> decoder_;         // made with the first picture decoded ahead
  std::vector<std::weak_ptr<Pixels>> decodingAhead_;  // pictures handed to it and not yet taken back
  // Pictures loaded from files, the one loaded last at the back; held here also after their last
  // handle went, while the ones only held here fit in keptBytes_.
  std::vector<std::shared_ptr<Pixels>> loaded_;
  size_t keptBytes_ = size_t(32) << 20;
  std::vector<ImageSlot> images_;  // handle - 1 -> slot
  std::vector<int> freeImages_;
  std::vector<std::shared_ptr<const MaskPicture>> masks_;  // handle - 1 -> picture

  DrawState state_;
  bool maskEnabled_ = false;
  bool discard_ = false;  // nobody will look at what is drawn
  std::shared_ptr<MaskPlane> maskPlane_;  // copied on write while commands still use it

  std::vector<Command> commands_;
  // Memory: frames are drawn from black, and most begin with what the frame before began with.
  // The back buffer as the first commands of a frame left it is kept with those commands, and a
  // frame that begins with the same commands starts from those pixels.
  std::vector<Command> previous_;      // the last frame drawn from black
  bool drawnFromBlack_ = false;        // this frame was, in memory
  std::vector<Command> keptCommands_;  // the commands that made keptPixels_, from black
  std::vector<uint32_t> keptPixels_;
  std::string text_;          // characters of this frame's debug texts
  size_t executed_ = 0;       // commands of this frame already on the back buffer
  bool clearPending_ = true;  // the back buffer still holds the previous frame
  double frameDrawMs_ = 0.0;
  uint64_t readbacks_ = 0;
};

}  // namespace qel
