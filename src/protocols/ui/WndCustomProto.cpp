#include "protocols/ui/WndCustomProto.h"

CWndCustomProto::CWndCustomProto(QWidget *parent)
    : CProtocolEditor(
          ProtocolKind::Screen, QStringLiteral("自定义屏幕协议"),
          {{QStringLiteral("factory"), QStringLiteral("协议厂家")},
           {QStringLiteral("mix_screen"), QStringLiteral("屏幕拼接")},
           {QStringLiteral("open_screen"), QStringLiteral("屏幕开机")},
           {QStringLiteral("close_screen"), QStringLiteral("屏幕关机")},
           {QStringLiteral("save_yuan"), QStringLiteral("保存预案")},
           {QStringLiteral("exec_yuan"), QStringLiteral("执行预案")}},
          QStringLiteral("自定义屏幕协议通配符说明：\n"
                         "协议厂家：TEMB、VOQ、NEV、ZP、RU（NEV屏幕编号加128），其他厂家任意填写\n"
                         "命令之间用;分隔，字节之间用,分隔；其余内容按十六进制填写，如AA、5\n"
                         "1out 2out：左上、右下屏幕编号；1out0 2out0：编号从0开始\n"
                         "1x 1y 2x 2y：左上、右下屏幕的列(x)和行(y)，从1开始；"
                         "1x-1 1y-1 2x-1 2y-1：从0开始\n"
                         "1xy 2xy：行在高4位、列在低4位；1yx 2yx：列在高4位、行在低4位\n"
                         "mixx mixy：拼接的列数、行数\n"
                         "rows cols：屏幕墙的行数、列数；rows-1 cols-1：减1\n"
                         "type1 type2：信号类型代码（HDMI 5/33，DVI 3/35，VGA 2/31）；index：拼接序号\n"
                         "num：预案编号（保存预案、执行预案）\n"
                         "sum1：之前字节累加和的低字节；sum2：累加和两字节，高字节在前\n"
                         "sum-：FF减累加和低字节；sum-1~n：同sum-，但不含第一个字节"),
          parent)
{
}
