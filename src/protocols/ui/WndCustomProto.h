#pragma once

#include "protocols/ui/ProtocolEditor.h"

// "自定义屏幕协议": the screen protocol files (folder Protocol).
class CWndCustomProto : public CProtocolEditor
{
    Q_OBJECT
public:
    explicit CWndCustomProto(QWidget *parent = nullptr);
};
