#include "protocols/ui/WndCustomMatrixProto.h"

CWndCustomMatrixProto::CWndCustomMatrixProto(QWidget *parent)
    : CProtocolEditor(
          ProtocolKind::Matrix, QStringLiteral("自定义矩阵协议"),
          {{QStringLiteral("factory"), QStringLiteral("协议厂家")},
           {QStringLiteral("all_config"), QStringLiteral("一键全切换")},
           {QStringLiteral("change"), QStringLiteral("矩阵切换-批量")},
           {QStringLiteral("change_over"), QStringLiteral("矩阵切换")},
           {QStringLiteral("clear_one"), QStringLiteral("单通道清除")},
           {QStringLiteral("clear_all"), QStringLiteral("一键全清除")},
           {QStringLiteral("save_yuan"), QStringLiteral("保存预案")},
           {QStringLiteral("exec_yuan"), QStringLiteral("执行预案")}},
          QStringLiteral(
              "自定义矩阵协议通配符说明：--默认都是两字节填充 1通道则是01，如果需要一字节填充则使用[ID1]\n"
              "[ID] [ID1]    矩阵编号\n[IN] [IN1]    矩阵输入口\n[OUT] [OUT1]  矩阵输出口\n"
              "[NO] [NO1]    预案编号\n"),
          parent)
{
}
