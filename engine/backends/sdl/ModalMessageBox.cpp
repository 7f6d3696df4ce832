/*
 * Draws the first box of a queue over the game and closes it by its OK button. Places are worked
 * out from the visible area at each call, so draw and click agree on where the button is. Labels
 * are made at a box's first draw and go away with the box when close pops it; the next draw then
 * shows the box behind it.
 */
#include "sdl/ModalMessageBox.h"

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

namespace {

// The platform draws its own boxes in the system font, not the game's.
const char* const FONT = ZD_FALLBACK_FONT;
const Color4B DIM(0, 0, 0, 150);
const Color4B PANEL(34, 40, 52, 240);
const Color4B BORDER(230, 190, 60, 255);
const Color4B BUTTON(60, 150, 70, 255);

Rect visibleRect() {
    Director& d = Director::getInstance();
    return Rect(d.getVisibleOrigin(), d.getVisibleSize());
}

// Font sizes are set for a view 700 units high: there the unit is 1 and the title is 40, at 1400
// it is 2 and the title is 80.
float fontUnit() { return visibleRect().size.height / 700.f; }

void fill(Renderer& renderer, const Rect& r, Color4B color) {
    renderer.fillRect(r.size, AffineTransform::translation(r.getMinX(), r.getMinY()), color);
}

void drawAt(Renderer& renderer, Label* label, Vec2 centre) {
    label->setPosition(centre);
    label->visit(renderer, AffineTransform::identity(), 1.f);
}

}  // namespace

void ModalMessageBox::push(const std::string& title, const std::string& text) {
    boxes_.push_back(Box{title, text, nullptr, nullptr, nullptr});
}

Rect ModalMessageBox::panelRect() const {
    Rect v = visibleRect();
    Size size(v.size.width * 0.6f, v.size.height * 0.5f);
    return Rect(v.getMidX() - size.width / 2.f, v.getMidY() - size.height / 2.f, size.width, size.height);
}

// Sits 7% of the panel's height above its lower edge. In a 1000 x 700 view at the origin the panel
// is 600 x 350 at (200, 175) and the button 132 x 70 at (434, 199.5).
Rect ModalMessageBox::okRect() const {
    Rect p = panelRect();
    Size size(p.size.width * 0.22f, p.size.height * 0.2f);
    return Rect(p.getMidX() - size.width / 2.f, p.getMinY() + p.size.height * 0.07f, size.width, size.height);
}

void ModalMessageBox::click(Vec2 world) {
    if (isOpen() && okRect().containsPoint(world)) close();
}

void ModalMessageBox::close() {
    if (isOpen()) boxes_.pop_front();
}

void ModalMessageBox::build(Box& box) const {
    Rect p = panelRect();
    float unit = fontUnit();
    box.titleLabel = Label::createWithTTF(box.title, FONT, unit * 40.f);
    box.titleLabel->setColor(Color3B{BORDER.r, BORDER.g, BORDER.b});
    box.textLabel = Label::createWithTTF(box.text, FONT, unit * 30.f, Size(p.size.width * 0.88f, p.size.height * 0.45f),
                                         TextHAlignment::Center, TextVAlignment::Center);
    box.okLabel = Label::createWithTTF("OK", FONT, unit * 34.f);
}

void ModalMessageBox::draw(Renderer& renderer) {
    if (!isOpen()) return;
    Box& box = boxes_.front();
    // Built once per box, on the first draw, so waiting boxes cost only their strings.
    if (!box.titleLabel) build(box);
    Rect p = panelRect();
    Rect ok = okRect();
    // Back to front: the dimmed game, the border as a larger rectangle, the panel over it leaving
    // a rim, the button, then the texts.
    fill(renderer, visibleRect(), DIM);
    float border = p.size.height * 0.015f;
    fill(renderer, Rect(p.getMinX() - border, p.getMinY() - border, p.size.width + 2 * border, p.size.height + 2 * border),
         BORDER);
    fill(renderer, p, PANEL);
    fill(renderer, ok, BUTTON);
    drawAt(renderer, box.titleLabel.get(), Vec2(p.getMidX(), p.getMaxY() - p.size.height * 0.14f));
    drawAt(renderer, box.textLabel.get(), Vec2(p.getMidX(), p.getMidY() + p.size.height * 0.05f));
    drawAt(renderer, box.okLabel.get(), Vec2(ok.getMidX(), ok.getMidY()));
}

}  // namespace eng
