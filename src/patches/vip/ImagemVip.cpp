/*
 * Shows a VIP picture from PNG data compiled into the module. Each ImagemVip takes its image from
 * its class object, which decodes it once, and nomes() ties the game's names to the art.
 */
#include "ImagemVip.h"
#include "ArteVipBytes.h"

QImage ImagemVipClasse::pronta()
{
    if (!tentou_) {
        // Marked before the attempt, so missing or unreadable art is tried once and then stays
        // null.
        tentou_ = true;
        const QByteArray png = ArteVipBytes::bytes(arte_);
        if (!png.isEmpty())
            pronto_.loadFromData(png, "PNG");
    }
    return pronto_;
}

ImagemVip::ImagemVip(ImagemVipClasse* classe, Node* parent) : Picture(parent)
{
    setInteractive(false);
    // Without a class object the image is null and the picture measures 0 by 0; art of 90 by 60
    // pixels gives 45 by 30.
    const QImage img = classe ? classe->pronta() : QImage();
    setImage(img);
    setSmoothing(true);
    // The art is drawn at twice its size on the game's stage.
    setSize(img.width() / 2.0, img.height() / 2.0);
}

QList<ImagensVip::Nome> ImagensVip::nomes()
{
    return {
        {"asset.seniorVipIcon.big_12", "selo_12_g"}, {"asset.seniorVipIcon.big_13", "selo_13_g"},
        {"asset.seniorVipIcon.big_14", "selo_14_g"}, {"asset.seniorVipIcon.big_15", "selo_15_g"},
        {"asset.LargeVipIcon13", "selo_13_g"},       {"asset.LargeVipIcon14", "selo_14_g"},
        {"asset.LargeVipIcon15", "selo_15_g"},       {"asset.seniorVipIcon.small_13", "selo_13_p"},
        {"asset.seniorVipIcon.small_14", "selo_14_p"}, {"asset.seniorVipIcon.small_15", "selo_15_p"},
        {"asset.SmallVipIcon13", "selo_13_p"},       {"asset.SmallVipIcon14", "selo_14_p"},
        {"asset.SmallVipIcon15", "selo_15_p"},       {"vip.reward.lv13", "premio_13"},
        {"vip.reward.lv14", "premio_14"},            {"vip.reward.lv15", "premio_15"},
    };
}
