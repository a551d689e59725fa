<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndCommunSet</name>
    <message><source>Communication Setting</source><translation>通信设置</translation></message>
    <message><source>Serial</source><translation>串口通信</translation></message>
    <message><source>Network</source><translation>网口通信</translation></message>
    <message><source>Refresh</source><translation>刷新</translation></message>
    <message><source>IP</source><translation>IP地址</translation></message>
    <message><source>Port</source><translation>端口</translation></message>
    <message><source>Intervals(ms)</source><translation>命令发送间隔</translation></message>
    <message><source>MatrixCtrl</source><translation>矩阵控制</translation></message>
    <message><source>ScreenCtrl</source><translation>屏幕控制</translation></message>
    <message><source>LinkedCtrl</source><translation>联动控制</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>&quot;%1&quot; is neither an IPv4 address nor a host name</source><translation>“%1”不是有效的IPv4地址或主机名</translation></message>
    <message><source>The port must be a number from 1 to 65535</source><translation>端口必须是1到65535之间的数字</translation></message>
</context>
</TS>
