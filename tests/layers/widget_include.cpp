// Built with the include path of one logic library, which must not reach
// the toolkit's widgets or graphics: this file must fail to compile there.
#include <QWidget>
