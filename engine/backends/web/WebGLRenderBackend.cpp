/*
 * Turns a draw list into WebGL triangles and holds the GL objects this needs: one shader program,
 * one vertex buffer and a white texture for solid fills. Drawing makes two passes over the
 * batches: the first fills one vertex array and notes which batches are opaque, the second issues
 * a draw call per batch and changes GL state only where neighbours differ. The opacity flags
 * recorded when textures are created decide where blending can be off. A failed link leaves the
 * program at 0, and drawing, texture creation and reading back then do nothing.
 */
#include "web/WebGLRenderBackend.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {

namespace {

// Maps canvas pixels with y down to clip space with y up: on an 800 by 600 canvas, (0, 0) becomes
// (-1, 1) and (400, 150) becomes (0, 0.5).
const char* const VERTEX_SHADER = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform vec2 canvasSize;
varying vec2 vTexCoord;
varying vec4 vColour;
void main() {
    vTexCoord = texCoord;
    vColour = colour;
    gl_Position = vec4(position.x / canvasSize.x * 2.0 - 1.0, 1.0 - position.y / canvasSize.y * 2.0, 0.0, 1.0);
}
)";

// Solid fills sample a white pixel, so one shader draws both kinds of quad.
const char* const FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vTexCoord;
varying vec4 vColour;
void main() { gl_FragColor = texture2D(picture, vTexCoord) * vColour; }
)";

// A shader that fails to compile is logged and still returned; linking then fails, and the
// constructor handles both cases there.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {0};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        logError("Renderer: a shader does not compile: %s", text);
    }
    return shader;
}

// Takes w * h * 4 tightly packed bytes, and the first row lands at v = 0. The new texture stays
// bound on return, so no caller may assume an earlier binding survives.
GLuint uploadPixels(int w, int h, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Pictures of any size: WebGL 1 takes them without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

// A texture handle is the GL name itself stored in a pointer, not an address to follow. GL never
// gives a texture the name 0, so null can stand for no texture.
void* handleOf(GLuint id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
GLuint idOf(void* handle) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(handle)); }

}  // namespace

WebGLRenderBackend::WebGLRenderBackend(int width, int height) : width_(width), height_(height) {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, VERTEX_SHADER));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
    // Attribute positions take effect at link time, so they are bound before it. draw() relies on
    // the same numbers 0, 1 and 2.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "texCoord");
    glBindAttribLocation(program, 2, "colour");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logError("Renderer: the WebGL program does not link");
        glDeleteProgram(program);
        return;
    }
    program_ = program;
    // glUniform calls act on the program in use, so this comes before the sampler is set to
    // texture unit 0, the unit draw() binds to.
    glUseProgram(program_);
    canvasSize_ = glGetUniformLocation(program_, "canvasSize");
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    glGenBuffers(1, &buffer_);
    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    white_ = uploadPixels(1, 1, opaqueWhite);
    markOpaque(white_, true);
    glViewport(0, 0, width_, height_);
    // Blending is on between calls; draw() assumes this on entry and restores it before returning.
    glEnable(GL_BLEND);
    // SDL's blend mode: colour over with straight alpha, alpha accumulated.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The GL context must still be current here, so the owner destroys this object before the context.
WebGLRenderBackend::~WebGLRenderBackend() {
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

// Only the viewport needs changing now: draw() sends the new size to the shader with its next
// list, and applyClip() reads height_ afresh.
void WebGLRenderBackend::resize(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width_, height_);
}

void* WebGLRenderBackend::createTexture(const Texture& texture) {
    const Image& image = texture.getImage();
    if (!program_ || image.empty()) return nullptr;
    // Our pixels are 0xAARRGGBB words; GL takes bytes R, G, B, A.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    const std::uint32_t* p = image.data();
    // ANDing every pixel keeps the top byte at FF only if each alpha is FF. A single 0x80123456
    // brings it to 0x80000000, and the picture counts as not opaque.
    std::uint32_t alphaAll = 0xFF000000u;
    for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
        // For example 0x80FF4020 is stored as the bytes FF, 40, 20, 80.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(p[i] >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p[i] >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p[i]);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p[i] >> 24);
        alphaAll &= p[i];
    }
    GLuint id = uploadPixels(image.width(), image.height(), rgba.data());
    if (!id) logError("Renderer: cannot upload '%s'", texture.getName().c_str());
    else markOpaque(id, alphaAll == 0xFF000000u);
    return id ? handleOf(id) : nullptr;
}

void WebGLRenderBackend::destroyTexture(void* handle) {
    GLuint id = idOf(handle);
    if (!id) return;
    // GL may give this name to a later texture, so the flag goes with the texture.
    markOpaque(id, false);
    glDeleteTextures(1, &id);
}

void WebGLRenderBackend::markOpaque(unsigned id, bool opaque) {
    if (id >= opaque_.size()) opaque_.resize(id + 1, false);
    opaque_[id] = opaque;
}

// A name with no entry counts as not opaque, which costs a blend but cannot give a wrong picture.
bool WebGLRenderBackend::isOpaque(unsigned id) const { return id < opaque_.size() && opaque_[id]; }

void WebGLRenderBackend::clear(Color4B color) {
    // glClear respects the scissor rectangle, so a clip left on would limit the clear to part of
    // the canvas.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGLRenderBackend::applyClip(bool clipped, const PixelRect& clip) {
    if (!clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // On a canvas 600 high, a clip with y = 100 and h = 50 starts at GL row 450.
    glScissor(clip.x, height_ - (clip.y + clip.h), clip.w, clip.h);  // GL counts rows from the bottom
}

// The whole list goes up in one buffer and each batch is one draw of its part of it: a
// software WebGL pays for every upload, pointer set-up, texture bind and scissor change, so
// each is made once a list, or only when it changes between batches.
int WebGLRenderBackend::draw(const DrawList& list) {
    if (!program_ || list.empty()) return 0;
    glUseProgram(program_);
    glUniform2f(canvasSize_, static_cast<float>(width_), static_cast<float>(height_));
    const std::vector<DrawQuad>& quads = list.quads();
    // Clearing keeps the capacity, so later lists of similar size need no new allocation.
    vertices_.clear();
    batchOpaque_.clear();
    for (const DrawBatch& batch : list.batches()) {
        // The batch is opaque only if its texture is and every corner has alpha 255, since the
        // shader multiplies the two; one corner at 254 keeps blending on.
        bool opaque = isOpaque(batch.texture ? idOf(batch.texture) : white_);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            // Pictures land on the pixels the desktop puts them on; fills keep their corners.
            const DrawQuad quad = batch.texture ? placedOnPixels(quads[i]) : quads[i];
            for (int corner : DrawList::QUAD_INDICES) {
                const DrawVertex& v = quad.corners[corner];
                // Vertices are appended in batch order but drawn by quad number, so the batches
                // must cover the quads in order, without gaps or overlaps, starting at quad 0.
                vertices_.push_back(Vertex{v.x, v.y, v.u, v.v, v.color.r, v.color.g, v.color.b, v.color.a});
                opaque = opaque && v.color.a == 255;
            }
        }
        batchOpaque_.push_back(opaque);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // With a buffer bound, the last argument is a byte offset into it, not an address, so
    // glBindBuffer has to come first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    // Starting from 0 forces a bind for the first batch, because uploads since the last list may
    // have left another texture bound.
    GLuint bound = 0;
    bool clipped = false;
    PixelRect clip;
    glDisable(GL_SCISSOR_TEST);
    // An opaque picture at full opacity covers what is under it: blended or not, the same bytes,
    // and a software rasteriser skips reading the frame back for every pixel.
    bool blending = true;
    std::size_t b = 0;
    for (const DrawBatch& batch : list.batches()) {
        // Equal values mean the state is wrong for this batch: opaque with blending on, or
        // translucent with it off. Either way one toggle corrects it.
        if (batchOpaque_[b++] == blending) {
            blending = !blending;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (batch.clipped != clipped || (batch.clipped && !(batch.clip == clip))) {
            applyClip(batch.clipped, batch.clip);
            clipped = batch.clipped;
            clip = batch.clip;
        }
        const GLuint texture = batch.texture ? idOf(batch.texture) : white_;
        if (texture != bound) {
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        // Each quad became six vertices, so a batch with first = 3 and count = 2 draws 12 vertices
        // from number 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first * 6), static_cast<GLsizei>(batch.count * 6));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    if (!blending) glEnable(GL_BLEND);
    return calls;
}

// The browser shows the canvas when the frame's callback returns.
void WebGLRenderBackend::present() {}

void WebGLRenderBackend::outputSize(int& width, int& height) {
    // Reports 0 by 0 when there is no working program, whatever size the canvas has.
    width = program_ ? width_ : 0;
    height = program_ ? height_ : 0;
}

bool WebGLRenderBackend::readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    // On failure the output arguments are left untouched. The browser may discard the canvas
    // contents once the frame's callback returns, so the picture must be drawn in the same
    // callback that reads it.
    if (!program_ || width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // GL's rows run from the bottom.
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        // Rows are written top first: with height 3, output row 0 comes from GL row 2. Alpha is
        // dropped, so four bytes become three.
        std::uint8_t* to = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace eng
