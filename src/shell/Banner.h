#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

namespace shell {

// The banner picture built into the client: 1028 x 54 pixels, its title in
// the first 8850 twips and a plain strip at 8850 that can be repeated.
QImage builtInBanner();

// The banner as the main window shows it at `size` pixels, `twipsPerPixel`
// being the screen's. With a logo, the logo is drawn at the left at the
// banner's height and its rightmost column repeated to the right edge.
// Without one (a null image), the built-in picture stays as designed up to
// 8850 twips, its strip at 8850 fills the middle and its part from 8850 on
// closes the right end, 4000 twips wide.
QImage composeBanner(QSize size, const QImage& builtIn, const QImage& logo, double twipsPerPixel);

// The client's own icon, in the banner's colours: the main window, the
// windows it holds and the login window show it in their title bars.
QIcon clientIcon();

} // namespace shell
