#include "battle/popups/ResultPictureLayout.h"

#include <algorithm>

#include "common/Common.h"
#include "eng/Director.h"

eng::RefPtr<eng::Sprite> ResultPictureLayout::makeBackground(const std::string& image) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto background = eng::Sprite::create(image);
    const float scale = visible.height / std::max(1.f, background->getContentSize().height);
    background->setScale(scale);
    // The board stands right of the picture's middle (the amounts, stars and buttons are laid
    // out for it there): the picture moves left so the board is centred on every screen.
    background->setPosition(visible.width / 2.f - BOARD_OFFSET * background->getContentSize().width * scale,
                            visible.height / 2.f);
    return background;
}

eng::Label* ResultPictureLayout::addAmountLabel(eng::Sprite* background, int amount, float heightFraction) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto label = eng::Label::createWithTTF(std::to_string(amount), Common::FONT_NAME, visible.height / 700.f * 50.f,
                                           eng::Size(0.2f * visible.width, 0.15f * visible.height),
                                           eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    label->setColor(eng::Color3B::WHITE);
    label->setPosition(1.85f * visible.height, heightFraction * visible.height);
    background->addChild(label);
    return label.get();
}

eng::Label* ResultPictureLayout::addCaption(eng::Sprite* background, const std::string& caption, float heightFraction) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // The amount's box is centred on 1.85 H; its text starts at its left edge.
    const float amountLeft = 1.85f * visible.height - 0.1f * visible.width;
    // Measured by the height, as the picture is: the words fit at every screen shape.
    const float width = 0.5f * visible.height;
    // With a visible size of 1000 x 700 the amount's text starts at 1195, so this box, 350 wide,
    // is centred at 999 and ends at 1174, a gap of 21.
    auto label = eng::Label::createWithTTF(caption, Common::FONT_NAME, visible.height / 700.f * 34.f,
                                           eng::Size(width, 0.15f * visible.height), eng::TextHAlignment::Right,
                                           eng::TextVAlignment::Center);
    label->setColor(eng::Color3B{255, 220, 120});
    label->setPosition(amountLeft - 0.03f * visible.height - width / 2.f, heightFraction * visible.height);
    background->addChild(label);
    return label.get();
}
