<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndMain</name>
    <message><source>Please connect the device first！</source><translation>请先连接设备！</translation></message>
    <message><source>Processor board version</source><translation>处理器板卡版本</translation></message>
    <message><source>Factory data reset</source><translation>恢复出厂设置</translation></message>
    <message><source>Reset signal remarks</source><translation>重置信号备注</translation></message>
    <message><source>Allow maintenance config</source><translation>允许维护配置</translation></message>
    <message><source>User Manual</source><translation>用户手册</translation></message>
    <message><source>Chinese|English</source><translation>中文|英文</translation></message>
    <message><source>Software version</source><translation>软件版本</translation></message>
    <message><source>ID setting for this manufacturer screen is not currently supported</source><translation>当前不支持对此厂家屏进行ID设置

当前协议：%1</translation></message>
    <message><source>Advanced Settings for this manufacturer screen are not currently supported</source><translation>当前不支持对此厂家屏进行高级设置

当前协议：%1</translation></message>
    <message><source>Captioning of this manufacturer screen is not currently supported</source><translation>当前不支持对此厂家屏进行字幕设置

当前协议：%1</translation></message>
    <message><source>Image adjustment for this manufacturer&apos;s screen is not currently supported</source><translation>当前不支持对此厂家屏进行图像调整

当前协议：%1</translation></message>
    <message><source>Frame adjustment for this manufacturer&apos;s screen is not currently supported</source><translation>当前不支持对此厂家屏进行框架调整

当前协议：%1</translation></message>
    <message><source>

Connect
Device</source><translation>

连接设备</translation></message>
    <message><source>

Disconnect
Device</source><translation>

断开连接</translation></message>
    <message><source>

Select
Plan</source><translation>

预案调取</translation></message>
    <message><source>

Save
Plan</source><translation>

预案保存</translation></message>
    <message><source>

Delete
Plan</source><translation>

预案删除</translation></message>
    <message><source>

Polling
Plan</source><translation>

预案轮询</translation></message>
    <message><source>

Comm
Setting</source><translation>

通信设置</translation></message>
    <message><source>

Splice
Setting</source><translation>

拼接设置</translation></message>
    <message><source>

Matrix
Setting</source><translation>

矩阵设置</translation></message>
    <message><source>

Open
Screen</source><translation>

屏幕开机</translation></message>
    <message><source>

Close
Screen</source><translation>

屏幕关机</translation></message>
    <message><source>

Timing
Screen</source><translation>

屏幕定时</translation></message>
    <message><source>

ID
Setting</source><translation>

屏幕ID</translation></message>
    <message><source>

Advance
Setting</source><translation>

高级设置</translation></message>
    <message><source>

Screen
Subtitle</source><translation>

屏幕字幕</translation></message>
    <message><source>

Image
Adjust</source><translation>

图像调整</translation></message>
    <message><source>

Frame
Effect</source><translation>

框架效果</translation></message>
    <message><source>

Help
Text</source><translation>

帮助说明</translation></message>
    <message><source>

Intelligent
Control</source><translation>

智能控制</translation></message>
    <message><source>

Screen
Sync</source><translation>

屏幕同步</translation></message>
    <message><source>

Screen
Clear</source><translation>

屏幕清除</translation></message>
    <message><source>

Processor
Set</source><translation>

处理器配置</translation></message>
    <message><source>

Select
Wndows</source><translation>

窗口选择</translation></message>
    <message><source>The control screen is turned on</source><translation>已控制屏幕开机</translation></message>
    <message><source>The control screen is turned off</source><translation>已控制屏幕关机</translation></message>
    <message><source>Version: V1.3
Date: %1</source><translation>软件版本：V1.3
日期：%1</translation></message>
</context>
<context>
    <name>CWndAdvancePwd</name>
    <message><source>Advanced Permission Control</source><translation>高级权限控制</translation></message>
    <message><source>PermissionPwd</source><translation>权限密码：</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>wrong password</source><translation>密码错误</translation></message>
</context>
<context>
    <name>CWallController</name>
    <message><source>Please connect the device first！</source><translation>请先连接设备！</translation></message>
    <message><source>Currently no window！</source><translation>当前无窗口！</translation></message>
    <message><source>No. %1	%2</source><translation>编号:%1	%2</translation></message>
</context>
</TS>
