<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMixGrid</name>
    <message><source>Configure selection area</source><translation>配置选择区域</translation></message>
    <message><source>Clear all screen</source><translation>全部清除</translation></message>
    <message><source>Fully screen</source><translation>配置全屏</translation></message>
    <message><source>Open screen</source><translation>单屏开机</translation></message>
    <message><source>Close screen</source><translation>单屏关机</translation></message>
    <message><source>The control screen is turned on</source><translation>已控制屏幕开机</translation></message>
    <message><source>The control screen is turned off</source><translation>已控制屏幕关机</translation></message>
    <message><source>This wall has no screens yet. Set its rows and columns in Splice Setting.</source><translation>此拼接墙还没有屏幕。请在“拼接设置”中设置行数和列数。</translation></message>
    <message><source>Not connected. Press Connect Device to drive the screens and the matrix; the address is in Comm Setting.</source><translation>未连接。请点击“连接设备”以控制屏幕和矩阵；地址在“通信设置”中设置。</translation></message>
</context>
<context>
    <name>CWndMixSet</name>
    <message><source>Splicing Wall Setting</source><translation>拼接墙设置</translation></message>
    <message><source>LeftScreen</source><translation>左屏</translation></message>
    <message><source>MainScreen</source><translation>主屏</translation></message>
    <message><source>RightScreen</source><translation>右屏</translation></message>
    <message><source>%1 row</source><translation>%1 行</translation></message>
    <message><source>%1 col</source><translation>%1 列</translation></message>
    <message><source>ScreenPROT</source><translation>屏幕协议</translation></message>
    <message><source>CustomPROT</source><translation>自定义协议</translation></message>
    <message><source>Import</source><translation>导入</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Protocol import successful</source><translation>协议导入成功</translation></message>
    <message><source>A protocol of this name already exists; nothing was imported</source><translation>同名协议已存在，未导入</translation></message>
    <message><source>This file cannot be imported as a protocol</source><translation>此文件不能作为协议导入</translation></message>
</context>
<context>
    <name>CWndFrameSet</name>
    <message><source>Frame Effect Setting</source><translation>框架效果调节</translation></message>
    <message><source>Horizontal [0]</source><translation>水平调节 [0]</translation></message>
    <message><source>Vertical [0]</source><translation>垂直调节 [0]</translation></message>
    <message><source>Reset</source><translation>复位</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Please select the screen you want to configure</source><translation>请框选需要配置的屏幕</translation></message>
</context>
<context>
    <name>CWndMatrixSet</name>
    <message><source>Matrix Setting</source><translation>矩阵设置</translation></message>
    <message><source>VGA Input Port Count</source><translation>VGA矩阵输入端口数量：</translation></message>
    <message><source>DVI Input Port Count</source><translation>DVI矩阵输入端口数量：</translation></message>
    <message><source>HDMI Input Port Count</source><translation>HDMI矩阵输入端口数量：</translation></message>
    <message><source>MatrixProtocol</source><translation>矩阵控制协议：</translation></message>
    <message><source>CustomPROT</source><translation>自定义协议</translation></message>
    <message><source>Import</source><translation>导入</translation></message>
    <message><source>MapPORT</source><translation>端口映射</translation></message>
    <message><source>Custom EDID</source><translation>自定义EDID</translation></message>
    <message><source>User EDID</source><translation>用户EDID</translation></message>
    <message><source>Select the custom EDID file</source><translation>选择自定义的EDID文件</translation></message>
    <message><source>SelEDID</source><translation>选择EDID</translation></message>
    <message><source>TransEDID</source><translation>传输EDID</translation></message>
    <message><source>Off</source><translation>停用</translation></message>
    <message><source>On</source><translation>启用</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Protocol import successful</source><translation>协议导入成功</translation></message>
    <message><source>A protocol of this name already exists; nothing was imported</source><translation>同名协议已存在，未导入</translation></message>
    <message><source>This file cannot be imported as a protocol</source><translation>此文件不能作为协议导入</translation></message>
</context>
<context>
    <name>ProtocolImport</name>
    <message><source>Protocol import successful</source><translation>协议导入成功</translation></message>
    <message><source>A protocol of this name already exists; nothing was imported</source><translation>同名协议已存在，未导入</translation></message>
    <message><source>This file cannot be imported as a protocol</source><translation>此文件不能作为协议导入</translation></message>
</context>
</TS>
