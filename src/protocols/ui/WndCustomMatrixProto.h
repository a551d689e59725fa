#pragma once

#include "protocols/ui/ProtocolEditor.h"

// "自定义矩阵协议": the matrix protocol files (folder ProtocolMatrix).
class CWndCustomMatrixProto : public CProtocolEditor
{
    Q_OBJECT
public:
    explicit CWndCustomMatrixProto(QWidget *parent = nullptr);
};
