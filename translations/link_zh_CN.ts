<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CLinkSupervisor</name>
    <message><source>not connected</source><translation>未连接</translation></message>
    <message><source>connecting (attempt %1)</source><translation>正在连接（第%1次）</translation></message>
    <message><source>connected</source><translation>已连接</translation></message>
    <message><source>reconnecting in %1 s (attempt %2)</source><translation>%1秒后重新连接（第%2次）</translation></message>
    <message><source>failed (%1)</source><translation>连接失败（%1）</translation></message>
    <message><source>connecting (attempt %1; last attempt: %2)</source><translation>正在连接（第%1次；上次：%2）</translation></message>
</context>
<context>
    <name>CLinkController</name>
    <message><source>no answer to the idle query</source><translation>空闲查询无应答</translation></message>
    <message><source>connection closed by the other end</source><translation>对端关闭了连接</translation></message>
    <message><source>connection refused</source><translation>连接被拒绝</translation></message>
    <message><source>no answer</source><translation>无应答</translation></message>
    <message><source>the processor did not answer</source><translation>处理器无应答</translation></message>
    <message><source>serial line error %1: %2</source><translation>串口错误%1：%2</translation></message>
    <message numerus="yes"><source>%n commands not sent: not connected</source><translation><numerusform>%n 条命令未发送：未连接</numerusform></translation></message>
    <message numerus="yes"><source>%n commands sent since the processor last answered may not have been carried out</source><translation><numerusform>处理器最后一次应答之后发送的 %n 条命令可能未被执行</numerusform></translation></message>
    <message><source>the serial line settings are not valid</source><translation>串口参数无效</translation></message>
    <message><source>Cannot open %1</source><translation>%1打开失败</translation></message>
    <message><source>Connection to %1 refused, please check the configuration</source><translation>网络连接[%1]被拒绝，请检查配置</translation></message>
    <message><source>Connection to %1 timed out, please check the configuration</source><translation>网络连接[%1]超时，请检查配置</translation></message>
    <message><source>The processor did not answer, please check the configuration</source><translation>处理器连接超时，请检查配置</translation></message>
    <message><source>Serial line error [%1]</source><translation>串口连接错误[%1]</translation></message>
    <message><source>Serial line working again</source><translation>串口连接恢复正常</translation></message>
</context>
<context>
    <name>CWallEngine</name>
    <message><source>The processor reported more than %1 cards; card %2 was ignored</source><translation>处理器报告的板卡超过%1块，已忽略板卡%2</translation></message>
</context>
<context>
    <name>CWndCommunSet</name>
    <message><source>Reconnect automatically when the link is lost</source><translation>连接断开后自动重新连接</translation></message>
</context>
<context>
    <name>CCommunProc</name>
    <message><source>A command was not sent: the send queue is full (%1 items).</source><translation>命令未发送：发送队列已满（%1项）。</translation></message>
    <message><source>&quot;%1&quot; (%2 items) was not sent: the send queue holds at most %3 items and %4 are waiting.</source><translation>“%1”（%2项）未发送：发送队列最多容纳%3项，当前已有%4项在等待。</translation></message>
</context>
</TS>
