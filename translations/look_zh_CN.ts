<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMixCanvas</name>
    <message><source>Processor wall</source><translation>处理器拼接墙</translation></message>
    <message><source>Screen %1</source><translation>屏幕 %1</translation></message>
    <message><source>Window %1: %2</source><translation>窗口 %1：%2</translation></message>
</context>
<context>
    <name>CMixItem</name>
    <message><source>Window %1: %2</source><translation>窗口 %1：%2</translation></message>
    <message><source>No signal</source><translation>无信号</translation></message>
</context>
<context>
    <name>CMixGrid</name>
    <message><source>Area %1: screens %2</source><translation>区域 %1：屏幕 %2</translation></message>
    <message><source>Screen %1</source><translation>屏幕 %1</translation></message>
</context>
<context>
    <name>CUserTree</name>
    <message><source>Processor signal sources</source><translation>处理器信号源</translation></message>
    <message><source>Matrix signal sources</source><translation>矩阵信号源</translation></message>
</context>
<context>
    <name>CWndMatrixSet</name>
    <message><source>%1: signal type</source><translation>%1：信号类型</translation></message>
    <message><source>%1: inputs</source><translation>%1：输入端口数</translation></message>
    <message><source>%1: outputs</source><translation>%1：输出端口数</translation></message>
</context>
<context>
    <name>CWndMixSet</name>
    <message><source>%1: rows</source><translation>%1：行数</translation></message>
    <message><source>%1: columns</source><translation>%1：列数</translation></message>
</context>
<context>
    <name>CWndCommunSet</name>
    <message><source>Serial port</source><translation>串口</translation></message>
    <message><source>Baud rate</source><translation>波特率</translation></message>
</context>
<context>
    <name>CWndMain</name>
    <message><source>Main screen wall</source><translation>主屏拼接墙</translation></message>
    <message><source>Left screen wall</source><translation>左屏拼接墙</translation></message>
    <message><source>Right screen wall</source><translation>右屏拼接墙</translation></message>
    <message><source>Only an administrator may change passwords</source><translation>只有管理员可以修改密码</translation></message>
</context>
<context>
    <name>CWndUserManage</name>
    <message><source>User management</source><translation>用户管理</translation></message>
    <message><source>Operator</source><translation>操作员</translation></message>
    <message><source>Administrator</source><translation>管理员</translation></message>
    <message><source>Factory</source><translation>厂家</translation></message>
    <message><source>User</source><translation>用户</translation></message>
    <message><source>Old password</source><translation>旧密码</translation></message>
    <message><source>New password</source><translation>新密码</translation></message>
    <message><source>Repeat new password</source><translation>确认新密码</translation></message>
    <message><source>The old password is wrong</source><translation>旧密码错误</translation></message>
    <message><source>A password is 1 to 20 digits, letters, &quot;_&quot;, &quot;+&quot;, &quot;.&quot; or &quot;!&quot;</source><translation>密码为1到20位数字、字母、“_”、“+”、“.”或“!”</translation></message>
    <message><source>The two new passwords differ</source><translation>两次输入的新密码不一致</translation></message>
    <message><source>The %1 password was changed</source><translation>%1密码已修改</translation></message>
</context>
</TS>
