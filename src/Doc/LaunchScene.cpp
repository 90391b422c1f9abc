/*
 * Builds a plain coloured screen with one bold white name across it; registration gives the
 * storyboards a factory for it, and the widgets are made when the view loads.
 */
#include "Doc/LaunchScene.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/ViewControllerFactory.h"

#include <QVBoxLayout>

LaunchScene::LaunchScene(QObject* parent) : kit::ViewController(parent) {}

void LaunchScene::registerClass()
{
    kit::ViewControllerFactory::registerClass(QStringLiteral("LaunchScene"), [] { return new LaunchScene; });
}

void LaunchScene::viewDidLoad()
{
    QWidget* root = view();
    // Without auto-fill a child widget leaves the palette's Window colour unpainted.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(120, 194, 199));
    root->setPalette(palette);

    auto* name = new kit::Label(QStringLiteral("Tidewell"), root);
    QFont font = name->font();
    font.setPointSizeF(28);
    font.setBold(true);
    name->QLabel::setFont(font);
    name->setTextColor(kit::Color::white());
    name->setTextAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(root);
    layout->addWidget(name);
}
