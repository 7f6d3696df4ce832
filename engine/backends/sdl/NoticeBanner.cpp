/*
 * Shows queued notices one after another. update counts the current one down and takes the next
 * from the queue; draw paints whichever label update left, or nothing.
 */
#include "sdl/NoticeBanner.h"

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

void NoticeBanner::push(const std::string& text) { pending_.push_back(text); }

void NoticeBanner::update(double realSeconds) {
    // Runs on below zero while idle, so a new notice appears at the next update.
    remaining_ -= realSeconds;
    if (remaining_ > 0.0) return;
    label_ = nullptr;
    if (pending_.empty()) return;
    Director& d = Director::getInstance();
    float unit = d.getVisibleSize().height / 700.f;
    label_ = Label::createWithTTF(pending_.front(), ZD_FALLBACK_FONT, unit * 26.f, Size(d.getVisibleSize().width * 0.8f, 0.f));
    pending_.pop_front();
    // Set, not added, so idle time does not shorten the notice.
    remaining_ = SHOW_SECONDS;
}

void NoticeBanner::draw(Renderer& renderer) {
    if (!label_) return;
    Director& d = Director::getInstance();
    Vec2 o = d.getVisibleOrigin();
    Size v = d.getVisibleSize();
    Size text = label_->getContentSize();
    float pad = v.height * 0.02f;
    Size strip(text.width + 4 * pad, text.height + 2 * pad);
    // Centred, one pad below the top: y grows upwards here.
    Vec2 corner(o.x + (v.width - strip.width) / 2.f, o.y + v.height - strip.height - pad);
    renderer.fillRect(strip, AffineTransform::translation(corner.x, corner.y), Color4B(20, 20, 20, 200));
    label_->setPosition(Vec2(corner.x + strip.width / 2.f, corner.y + strip.height / 2.f));
    label_->visit(renderer, AffineTransform::identity(), 1.f);
}

}  // namespace eng
