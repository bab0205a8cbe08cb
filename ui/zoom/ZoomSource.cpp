/*
 * Default for sources without controls: window and layout stay as they are.
 */
#include "ZoomSource.h"

void ZoomSource::AddControls(QWidget&, QBoxLayout&)
{
}
