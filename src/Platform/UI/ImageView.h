#pragma once
#include <QWidget>
#include <optional>
#include "Image.h"

namespace kit {

// Shows one image, scaled to fit its bounds with its proportions kept and centred; its natural size
// is the image's size in points.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(std::optional<Image> image, QWidget* parent = nullptr);

    const std::optional<Image>& image() const { return m_image; }
    void setImage(std::optional<Image> image);

    QSize sizeHint() const override;
    void sizeToFit() { resize(sizeHint()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Image> m_image;
};

} // namespace kit
